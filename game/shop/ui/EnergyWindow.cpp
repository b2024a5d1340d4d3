/*
 * Lists the energy items of the current map in a fixed set of rows that BuildTemplate creates
 * once. Each Show refills those rows from ShopManager, so nothing is built or destroyed between
 * openings. The presence of a HOUIController decides whether the window's own currency bar is
 * shown. On tablets in that scene, Show and Hide also change how the windows canvas scales. Close
 * asks WindowManager to remove the window.
 */
#include "game/shop/ui/EnergyWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/hidden_object/HOUIController.h"
#include "game/map/SectorWindowParts.h"
#include "game/shop/ShopManager.h"
#include "game/shop/ui/ExternalShopScrollView.h"
#include "game/shop/ui/MultiShopSlot.h"
#include "game/ui/MainCurrencyPanel.h"
#include "game/ui/SpecialCurrencyPanel.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowLook.h"
#include "game/ui/WindowManager.h"

namespace game {
namespace {

using R = Config::Resources;
using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

// Four rows fit between the map's top bar and the bottom of the screen.
constexpr engine::Vec2 kPanel{1420.0f, 900.0f};
// The rows are shrunk and their spacing follows the same factor: 222 x 0.82 gives about 182 units
// from one row to the next.
constexpr float kRowScale = 0.82f;
constexpr float kSlotGap = 222.0f * kRowScale;

}  // namespace

// Acts only in a hidden-object scene without a UIController and on a tablet; elsewhere it leaves
// the canvas alone. A missing canvas or scaler is passed over silently.
void EnergyWindow::SetWindowsCanvasMatch(float match) {
    HOUIController* ho = GameManager::HOUIController.Get();
    if (GameManager::UIController.Get() != nullptr || ho == nullptr || !Helper::IsTablet(true)) {
        return;
    }
    engine::Canvas* canvas = ho->WindowsCanvas();
    auto* scaler =
        canvas != nullptr ? canvas->gameObject()->GetComponent<engine::CanvasScaler>() : nullptr;
    if (scaler != nullptr) {
        scaler->SetMatchWidthOrHeight(match);
    }
}

// The canvas setting changed here outlives the window, so it needs the matching call in Hide.
void EnergyWindow::Show() {
    BaseWindow::Show();
    gameObject()->SetActive(true);
    Fill();
    SetWindowsCanvasMatch(0.0f);
}

void EnergyWindow::Hide() {
    BaseWindow::Hide();
    gameObject()->SetActive(false);
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ResetTopPanel();
    }
    // Sets the fixed value 0.5, not the one found at Show, so a canvas that normally uses another
    // match value would not get it back.
    SetWindowsCanvasMatch(0.5f);
}

// While DisableBackButton is set, the window is not taken off the WindowManager. The check applies
// to the cross as well, since its listener comes through here.
void EnergyWindow::Close() {
    BaseWindow::Close();
    if (GameManager::DisableBackButton) {
        return;
    }
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        windows->RemoveWindow();
    } else {
        GameManager::LogEmptySlot("WindowManager", "RemoveWindow");
    }
}

// Fills rows from the top and counts them in filled_, which doubles as the index of the next free
// row. The top panel is set up before the shop is looked up, so the counters are right even when
// there is nothing to list.
void EnergyWindow::Fill() {
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->SetupTopPanel({R::ENERGY, R::SPECIAL_CURRENCY, R::MAIN_CURRENCY});
        ui->SetTopPanelButtonsVisibility(false, true);
    }
    const bool ho = GameManager::HOUIController.Get() != nullptr;
    if (engine::GameObject* bar = _topPanel.Get()) {
        bar->SetActive(ho);
    }
    // Reset before the shop check, so that a missing ShopManager leaves a count of 0 and not that
    // of the last fill.
    filled_ = 0;
    const ShopManager* shop = GameManager::ShopManager.Get();
    if (shop == nullptr) {
        GameManager::LogEmptySlot("ShopManager", "GetItemsByCategory");
        return;
    }
    const std::vector<const ShopItem*> items =
        shop->GetItemsByCategory(GameManager::MapId, ShopItem::Category::ENERGY);
    const bool scaleDown = ho && Helper::IsTablet(true);
    for (const ShopItem* item : items) {
        // A null item uses up no row: for A, null, B the rows hold A and B, and filled_ ends at 2.
        if (item == nullptr) {
            continue;
        }
        // With four rows, a fifth non-null item logs the warning and ends the loop. The check
        // stands before the indexing below, which has no bounds check of its own.
        if (filled_ >= static_cast<int32_t>(_slots.size())) {
            engine::Log::Warn("energy shop: {} items for {} rows; the rest are not shown",
                              items.size(), _slots.size());
            break;
        }
        MultiShopSlot* slot = _slots[static_cast<size_t>(filled_)].Get();
        if (slot == nullptr) {
            break;
        }
        // The item is copied into the row's model, while every row is given the same Events object
        // from _actions.
        MultiShopModel row;
        row.SlotType = MultiShopModel::Type::SHOP;
        row.ShopItemData = *item;
        row.Actions = _actions;
        slot->Create(row);
        if (scaleDown) {
            // Applied to the row inside its already scaled holder, so the two multiply to 0.9 x
            // 0.82, about 0.74. The scale is set, not multiplied, so refilling does not shrink the
            // row further.
            slot->transform()->SetLocalScale({0.9f, 0.9f, 1.0f});
        }
        ++filled_;
    }
}

// Creates the frame, the rows and the hidden-object currency bar, and binds the cross. Rows are
// stored from top to bottom, the order in which Fill uses them.
engine::GameObject* EnergyWindow::BuildTemplate(engine::Transform* parent) {
    engine::AwakeBatch batch;
    WindowLook::Parts parts =
        WindowLook::Frame(parent, "EnergyWindow", "energy_shop_title", true, kPanel);
    auto* window = parts.root->AddComponent<EnergyWindow>();
    parts.panel->SetAnchoredPosition({0.0f, -65.0f});
    // Centres four rows around y = -50: they land at about 223, 41, -141 and -323. The factor 1.5
    // is half of the three gaps between four rows, so it must change together with SLOT_COUNT.
    float y = kSlotGap * 1.5f - 50.0f;
    for (int32_t i = 0; i < SLOT_COUNT; ++i) {
        engine::RectTransform* holder = P::Rect("Slot", parts.panel, {0.0f, y},
                                                {ExternalShopScrollView::RowWidth,
                                                 ExternalShopScrollView::RowHeight});
        holder->SetLocalScale({kRowScale, kRowScale, 1.0f});
        engine::RectTransform* row = MultiShopSlot::BuildExternalShopRow(holder);
        window->_slots.push_back(engine::Ref<MultiShopSlot>(row->gameObject()->GetComponent<MultiShopSlot>()));
        y -= kSlotGap;
    }

    // The hidden-object scene's own counters: it has no top bar.
    engine::RectTransform* bar = P::Rect("TopPanel", parts.root->transform(), {0.0f, 0.0f},
                                         {700.0f, 90.0f});
    // Anchored to the top centre of the root, so the offset of -50 set next is measured from the
    // top edge and holds at other screen heights.
    bar->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    bar->SetAnchoredPosition({0.0f, -50.0f});
    struct Def {
        const char* name;
        const char* icon;
        float x;
    };
    for (const Def& d : {Def{"MainCurrencyPanel", "icon_main_currency", -180.0f},
                         Def{"SpecialCurrencyPanel", "icon_special_currency", 180.0f}}) {
        engine::Image* back = P::Picture(d.name, bar, {d.x, 0.0f}, {320.0f, 84.0f},
                                         Type::UI_ELEMENTS, "top_bar", {0.35f, 0.25f, 0.19f, 1.0f},
                                         true);
        P::Picture("Icon", back->transform(), {-115.0f, 0.0f}, {72.0f, 72.0f}, Type::RESOURCE,
                   d.icon);
        engine::Text* value = P::Label("Value", back->transform(), {35.0f, 0.0f}, {200.0f, 70.0f},
                                       38, P::WHITE);
        value->SetText("0");
        // The sign of x also picks the component: the left counter becomes the MainCurrencyPanel
        // and the right one the SpecialCurrencyPanel. Swapping the positions alone would pair each
        // icon with the wrong counter.
        if (d.x < 0.0f) {
            back->gameObject()->AddComponent<MainCurrencyPanel>()->currencyValueText =
                engine::Ref<engine::Text>(value);
        } else {
            back->gameObject()->AddComponent<SpecialCurrencyPanel>()->valueText =
                engine::Ref<engine::Text>(value);
        }
    }
    // Left off until Fill finds a HOUIController.
    bar->gameObject()->SetActive(false);
    window->_topPanel = engine::Ref<engine::GameObject>(bar->gameObject());

    // The listener holds a checked reference, so a click after the window is gone does nothing.
    engine::Ref<EnergyWindow> self(window);
    if (parts.close != nullptr) {
        parts.close->SetListener([self] {
            if (self) {
                self->Close();
            }
        });
    }
    return parts.root;
}

}  // namespace game

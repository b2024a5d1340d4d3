/*
 * Shows a window over a blended screen, records on the player that it has been shown when it
 * hides, and sends its button on to the main shop. BuildTemplate draws the layout and wires the
 * buttons, leaving the inner panel switched off. Show turns the root on and starts a routine that
 * turns the inner panel on at the end of the frame. Hide undoes both and brings back the top
 * panel, while Close takes the window out of the window manager.
 */
#include "game/shop/ui/UnlockMainAndSpecialCurrencyWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/map/SectorWindowParts.h"
#include "game/save/PlayerManager.h"
#include "game/shop/ShopItem.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowLook.h"
#include "game/ui/WindowManager.h"

namespace game {
namespace {

using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

}  // namespace

void UnlockMainAndSpecialCurrencyWindow::Show() {
    BaseWindow::Show();
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ShowBlend();
        ui->HideTopPanel();
    }
    gameObject()->SetActive(true);
    // Stopping the earlier routine first means that two Show calls within one frame leave a single
    // routine waiting on the inner panel.
    StopRoutine(inner_);
    inner_ = StartRoutine(ShowInnerPanel());
}

engine::Routine UnlockMainAndSpecialCurrencyWindow::ShowInnerPanel() {
    co_await engine::EndOfFrame();
    // The panel is looked up after the wait, not before, because it may have been destroyed by the
    // time the routine resumes.
    if (engine::GameObject* panel = subCanvasPanel.Get()) {
        panel->SetActive(true);
    }
}

void UnlockMainAndSpecialCurrencyWindow::Hide() {
    BaseWindow::Hide();
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->SetUnlockMainAndSpecialCurrencyAdSlot();
    } else {
        GameManager::LogEmptySlot("PlayerManager", "SetUnlockMainAndSpecialCurrencyAdSlot");
    }
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->HideBlend();
        ui->ResetTopPanel();
    }
    if (engine::GameObject* panel = subCanvasPanel.Get()) {
        panel->SetActive(false);
    }
    gameObject()->SetActive(false);
}

void UnlockMainAndSpecialCurrencyWindow::Close() {
    BaseWindow::Close();
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        windows->RemoveWindow();
    } else {
        GameManager::LogEmptySlot("WindowManager", "RemoveWindow");
    }
}

void UnlockMainAndSpecialCurrencyWindow::ShowShopWithMainAndSpecialCurrency() {
    // Close comes before the shop opens because RemoveWindow is not told which window to remove.
    // Called after the shop has opened, it could act on the shop instead.
    Close();
    // Stays false when there is no tutorial manager, so that case opens the coin tab as well.
    bool tutorialDone = false;
    if (const NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get()) {
        tutorialDone = tutorial->IsTutorialCompleted(MAIN_SHOP_TUTORIAL_ID);
    } else {
        GameManager::LogEmptySlot("NewTutorialManager", "IsTutorialCompleted");
    }
    const ShopItem::Category tab =
        tutorialDone ? ShopItem::Category::SPECIAL_CURRENCY : ShopItem::Category::MAIN_CURRENCY;
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ShowMainShopWindow(static_cast<int32_t>(tab), -1);
    } else {
        GameManager::LogEmptySlot("UIController", "ShowMainShopWindow");
    }
}

engine::GameObject* UnlockMainAndSpecialCurrencyWindow::BuildTemplate(engine::Transform* parent) {
    engine::AwakeBatch batch;
    WindowLook::Parts parts = WindowLook::Frame(parent, "UnlockMainAndSpecialCurrencyWindow",
                                                "unlock_video_packs_title", true,
                                                {1200.0f, 720.0f});
    auto* window = parts.root->AddComponent<UnlockMainAndSpecialCurrencyWindow>();
    engine::RectTransform* inner = P::Rect("SubCanvasPanel", parts.panel, {0.0f, 0.0f},
                                           {1200.0f, 720.0f});
    window->subCanvasPanel = engine::Ref<engine::GameObject>(inner->gameObject());
    // The two pictures mirror each other about the middle: centres 500 apart, less a width of 220,
    // leaves a gap of 280 between them.
    P::Picture("CoinPack", inner, {-250.0f, 90.0f}, {220.0f, 220.0f}, Type::SHOP,
               "main_currency_shop_ad");
    P::Picture("CrystalPack", inner, {250.0f, 90.0f}, {220.0f, 220.0f}, Type::SHOP,
               "special_currency_shop_ad");
    P::Label("Description", inner, {0.0f, -90.0f}, {1000.0f, 130.0f}, 40, P::TEXT_COLOR,
             "unlock_video_packs_desc");
    engine::Button* go = P::CaptionButton("ShopButton", inner, {0.0f, -240.0f}, {420.0f, 120.0f},
                                          "green_button", "unlock_video_packs_button");
    // Built switched off because ShowInnerPanel is what reveals it. Everything parented to it, the
    // shop button included, stays hidden until then.
    inner->gameObject()->SetActive(false);

    // The listeners capture a Ref rather than the raw pointer and test it on each tap, so a tap
    // that arrives after the window is gone does nothing.
    engine::Ref<UnlockMainAndSpecialCurrencyWindow> self(window);
    go->SetListener([self] {
        if (self) {
            self->ShowShopWithMainAndSpecialCurrency();
        }
    });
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

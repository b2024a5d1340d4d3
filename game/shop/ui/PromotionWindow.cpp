/*
 * Holds a list of running promotions and shows the first few of them as cards. SetData stores the
 * list, and Show then filters it, lays out the cards and schedules a close if nothing is left.
 * While the window is enabled, shop signals change that same list and the cards are laid out again
 * from it. A card's button reaches a popup in two steps: the model's callback fires one of the
 * window's own signals, and OnEnable has tied that signal to the method that opens the popup.
 */
#include "game/shop/ui/PromotionWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioManager.h"
#include "game/core/Common.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/offers/ClaimRewardVideoBookPopup.h"
#include "game/shop/EnergyManager.h"
#include "game/shop/ShopManager.h"
#include "game/shop/ui/MultiShopModel.h"
#include "game/shop/ui/MultiShopSlot.h"
#include "game/shop/ui/ShopInfoPopup.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"

#include <algorithm>
#include <memory>

namespace game {
namespace {

using R = Config::Resources;

void PlaySound(const char* name) {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(name, 0.0f);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
}

// Both ids must match, so one catalogue item under two different discounts counts as two
// promotions.
bool SameItem(const ShopItem& a, const ShopItem& b) {
    return a.id == b.id && a.discountId == b.discountId;
}

// Only the first reward decides, so an item with energy further down its list is kept. The empty
// check has to come before front().
bool SellsEnergy(const ShopItem& item) {
    return !item.rewards.empty() && item.rewards.front().Type == R::ENERGY;
}

// Either source is enough: permanent energy owned through the shop, or the energy manager's
// endless state. With no energy manager the shop's answer stands alone.
bool EnergyUnlimited() {
    bool unlimited = ShopManager::OwnsPernamentEnergy();
    if (const EnergyManager* energy = GameManager::EnergyManager.Get()) {
        unlimited = unlimited || energy->InfinityEnergy();
    } else {
        GameManager::LogEmptySlot("EnergyManager", "InfinityEnergy");
    }
    return unlimited;
}

}  // namespace

// Takes over both lists and only stores them; filtering and layout wait for Show.
void PromotionWindow::SetData(std::vector<ShopItem> items, std::vector<FlyingObject> nextItems) {
    _promotions = std::move(items);
    _nextPromotions = std::move(nextItems);
}

std::vector<ShopItem> PromotionWindow::WithoutEnergyWhenUnlimited(std::vector<ShopItem> items) {
    if (EnergyUnlimited()) {
        // The kept items stay in their old order, so a list sorted by end time is still sorted
        // after the filter.
        items.erase(std::remove_if(items.begin(), items.end(), SellsEnergy), items.end());
    }
    return items;
}

// The result points into setingSlots, and lastPreset_ keeps it, so that vector must not change
// while the pointer is in use.
const SetingsSlot* PromotionWindow::PresetFor(int32_t count) const {
    for (const SetingsSlot& preset : setingSlots) {
        if (preset.GetCount() == count) {
            return &preset;
        }
    }
    return nullptr;
}

engine::RectTransform* PromotionWindow::LayoutRect() const {
    engine::HorizontalLayoutGroup* layout = horizontalLayoutGrupy.Get();
    return layout != nullptr ? dynamic_cast<engine::RectTransform*>(layout->transform()) : nullptr;
}

void PromotionWindow::OnEnable() {
    // Starting from an empty list keeps repeated enabling from piling up handlers.
    subscriptions_.clear();
    subscriptions_.push_back(_onOpenInfo.Subscribe([this] { OpenInfoPopup(); }));
    subscriptions_.push_back(_onClaimBook.Subscribe([this] { OpenClaimBookPopup(); }));
    if (ClaimRewardVideoBookPopup* popup = _claimBookPopup.Get()) {
        // The cards are laid out again once the book has been claimed.
        subscriptions_.push_back(popup->OnPopupClose.Subscribe([this] { LayoutSlots(); }));
    }
    if (ShopManager* shop = GameManager::ShopManager.Get()) {
        subscriptions_.push_back(shop->OnPromotionStart.Subscribe(
            [this](const ShopItem& item) { OnPromotionStart(item); }));
        subscriptions_.push_back(
            shop->OnPromotionEnd.Subscribe([this](const ShopItem& item) { OnPromotionEnd(item); }));
    } else {
        GameManager::LogEmptySlot("ShopManager", "OnPromotionStart");
    }
}

void PromotionWindow::OnDisable() {
    // The handlers capture this, so they are let go as soon as the window is disabled.
    subscriptions_.clear();
}

void PromotionWindow::Show() {
    BaseWindow::Show();
    UIController* ui = GameManager::UIController.Get();
    if (ui != nullptr) {
        ui->ShowBlend();
    }
    gameObject()->SetActive(true);
    if (ui != nullptr) {
        ui->SetupTopPanel({R::MAIN_CURRENCY, R::SPECIAL_CURRENCY, R::ENERGY});
        ui->SetTopPanelButtonsVisibility(false, false);
    }
    // The filter runs here so that the player's energy is judged at the moment of showing, not
    // when the list was handed over.
    _promotions = WithoutEnergyWhenUnlimited(std::move(_promotions));
    LayoutSlots();
    if (_promotions.empty()) {
        // No preset lays out nothing; the stack is mid-show here, so leave next frame.
        StartRoutine(CloseWhenEmpty());
    }
}

// After the wait the state is checked again, because a promotion may have started meanwhile.
// RemoveWindow is not told which window to remove, so it is called only while this one is the
// last.
engine::Routine PromotionWindow::CloseWhenEmpty() {
    co_await engine::NextFrame();
    WindowManager* windows = GameManager::WindowManager.Get();
    if (_promotions.empty() && windows != nullptr && windows->IsLastWindow(this)) {
        windows->RemoveWindow();
    }
}

void PromotionWindow::Hide() {
    BaseWindow::Hide();
    gameObject()->SetActive(false);
    if (ShopInfoPopup* popup = _shopInfoPopup.Get()) {
        popup->Close();
    }
    if (ClaimRewardVideoBookPopup* popup = _claimBookPopup.Get()) {
        popup->Hide();
    }
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->HideBlend();
        ui->ResetTopPanel();
    }
}

void PromotionWindow::Close() {
    BaseWindow::Close();
    PlaySound("button_close");
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        windows->RemoveWindow();
    } else {
        GameManager::LogEmptySlot("WindowManager", "RemoveWindow");
    }
}

void PromotionWindow::LayoutSlots() {
    // Hiding every card first means that the early returns below leave none from the previous
    // layout on screen.
    for (const auto& ref : _slots) {
        if (MultiShopSlot* slot = ref.Get()) {
            slot->gameObject()->SetActive(false);
        }
    }
    // One set of callbacks serves all cards of this layout. They hold a Ref and test it, so a
    // callback that outlives the window does nothing.
    auto events = std::make_shared<MultiShopModel::Events>();
    engine::Ref<PromotionWindow> self(this);
    events->OnOpenInfo = [self] {
        if (PromotionWindow* w = self.Get()) {
            w->_onOpenInfo();
        }
    };
    events->OnClaimBook = [self] {
        if (PromotionWindow* w = self.Get()) {
            w->_onClaimBook();
        }
    };
    // With five promotions n is 3: the list keeps all five, and the fourth moves into view once an
    // earlier one ends.
    const int32_t n = std::min(static_cast<int32_t>(_promotions.size()), MAX_SLOTS);
    lastPreset_ = PresetFor(n);
    if (n == 0) {
        return;
    }
    if (lastPreset_ == nullptr) {
        engine::Log::Error("promotion window: no layout preset for {} slots", n);
        return;
    }
    const SetingsSlot& preset = *lastPreset_;
    engine::HorizontalLayoutGroup* layout = horizontalLayoutGrupy.Get();
    if (layout != nullptr) {
        layout->spacing = preset.Specing();
        // Only a tablet gets a new position; elsewhere the rectangle stays where the template put
        // it.
        if (Helper::IsTablet(true)) {
            if (engine::RectTransform* rt = LayoutRect()) {
                rt->SetAnchoredPosition(TABLET_POSITION);
            }
        }
    }
    // Slot, item and preset entry share the index i, so a missing slot leaves its item unshown
    // instead of shifting the rest.
    for (int32_t i = 0; i < n && i < static_cast<int32_t>(_slots.size()); ++i) {
        MultiShopSlot* slot = _slots[static_cast<size_t>(i)].Get();
        if (slot == nullptr) {
            continue;
        }
        MultiShopModel model;
        model.SlotType = MultiShopModel::Type::SHOP;
        model.Actions = events;
        model.ShopItemData = _promotions[static_cast<size_t>(i)];
        // The card is filled while still inactive, so it never appears with its previous item.
        slot->Create(model);
        slot->gameObject()->SetActive(true);
        const auto at = static_cast<size_t>(i);
        if (auto* rt = dynamic_cast<engine::RectTransform*>(slot->transform())) {
            // If a preset list is too short, pivot and scale keep their earlier values, while the
            // rotation falls back to zero.
            if (at < preset.Pivots().size()) {
                rt->SetPivot(preset.Pivots()[at]);
            }
        }
        if (at < preset.Scales().size()) {
            slot->transform()->SetLocalScale(preset.Scales()[at]);
        }
        slot->transform()->SetLocalRotation(at < preset.Angle().size() ? preset.Angle()[at] : 0.0f);
    }
    if (layout != nullptr) {
        // The rebuild comes last, when the spacing, the active cards and their pivots are all set.
        layout->Rebuild();
    }
}

void PromotionWindow::OnPromotionStart(const ShopItem& item) {
    if (std::any_of(_promotions.begin(), _promotions.end(),
                    [&](const ShopItem& p) { return SameItem(p, item); })) {
        return;  // a promotion shown already stays where it is
    }
    _promotions.push_back(item);
    // The time is read once so that all comparisons use the same instant. With now at 100, ends of
    // 160 and 130 compare as 60 and 30, so the second goes first. On equal ends the newcomer stays
    // behind, as the sort is stable.
    const int64_t now = Common::UTCNowTimestamp();
    std::stable_sort(_promotions.begin(), _promotions.end(),
                     [now](const ShopItem& a, const ShopItem& b) {
                         return a.endTimestamp - now < b.endTimestamp - now;
                     });
    LayoutSlots();
}

void PromotionWindow::OnPromotionEnd(const ShopItem& item) {
    // An item that is not in the list removes nothing.
    _promotions.erase(std::remove_if(_promotions.begin(), _promotions.end(),
                                     [&](const ShopItem& p) { return SameItem(p, item); }),
                      _promotions.end());
    if (_promotions.empty()) {
        if (WindowManager* windows = GameManager::WindowManager.Get()) {
            windows->RemoveWindow();
        } else {
            GameManager::LogEmptySlot("WindowManager", "RemoveWindow");
        }
        return;
    }
    LayoutSlots();
}

void PromotionWindow::OpenInfoPopup() {
    if (ShopInfoPopup* popup = _shopInfoPopup.Get()) {
        popup->Open();
    }
}

void PromotionWindow::OpenClaimBookPopup() {
    if (ClaimRewardVideoBookPopup* popup = _claimBookPopup.Get()) {
        popup->SetSpecialBook();
        popup->Show();
    }
}

}  // namespace game

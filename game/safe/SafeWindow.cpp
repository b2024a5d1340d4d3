/*
 * Runs one showing of the safe's offer, from opening to purchase or closing. Show marks the window
 * as open, subscribes to purchase results and calls Create, which wraps the current safe in a
 * store item and fills price, rows and buttons from it. That item, not the controller's current
 * safe, identifies what is on sale until the next Create, because a completed purchase moves the
 * controller on while the window is still visible. Hide undoes Show and resets a safe whose time
 * ran out meanwhile.
 */
#include "game/safe/SafeWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"
#include "game/core/GameManager.h"
#include "game/map/MapController.h"
#include "game/map/MapServices.h"
#include "game/safe/SafeController.h"
#include "game/safe/SafeSlot.h"
#include "game/save/PlayerManager.h"
#include "game/shop/IAPProduct.h"
#include "game/shop/PurchasingManager.h"
#include "game/shop/SafeStoreItem.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowManager.h"

#include <algorithm>

namespace game {
namespace {

// An unset or expired reference is skipped, so callers can switch parts without checking each one.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) {
        go->SetActive(shown);
    }
}

}  // namespace

SafeController* SafeWindow::Controller(std::string_view call) {
    PlayerManager* player = GameManager::PlayerManager.Get();
    SafeController* safe = player != nullptr ? player->SafeController() : nullptr;
    if (safe == nullptr) {
        GameManager::LogEmptySlot("PlayerManager.SafeController", call);
    }
    return safe;
}

void SafeWindow::Show() {
    BaseWindow::Show();
    gameObject()->SetActive(true);
    // The template leaves both the root and its inner panel off. The root goes on now so the
    // routine has an active object to run on; the panel follows at the end of the frame, after
    // Create below has filled it.
    StartRoutine(ActivatePanelAtEndOfFrame());
    UIController* ui = MapServices::Ui("ShowBlend");
    if (ui != nullptr) {
        ui->ShowBlend();
    }
    if (SafeController* safe = Controller("IsWindowShown")) {
        // While this flag is set, SafePanel::OnTimeEnd leaves an expired safe in place, so the
        // offer does not change under the player.
        safe->SetIsWindowShown(true);
    }
    if (PurchasingManager* road = GameManager::PurchasingManager.Get()) {
        // Results are heard only between Show and Hide, which resets both subscriptions.
        purchaseCompleted_ = road->OnItemPurchaseCompleted.Subscribe(
            [this](const IAPProduct& product) { OnPurchaseCompleted(product); });
        purchaseFailed_ = road->OnItemPurchaseFailed.Subscribe(
            [this](const IAPProduct* product) { OnPurchaseFailed(product); });
    } else {
        GameManager::LogEmptySlot("PurchasingManager", "OnItemPurchaseCompleted");
    }
    Create();
}

engine::Routine SafeWindow::ActivatePanelAtEndOfFrame() {
    co_await engine::EndOfFrame();
    SetShown(subCanvasPanel, true);
}

void SafeWindow::Create() {
    using R = Config::Resources;
    if (UIController* ui = MapServices::Ui("SetupTopPanel")) {
        ui->SetupTopPanel({R::MAIN_CURRENCY, R::SPECIAL_CURRENCY, R::ENERGY, R::PRESTIGE});
        ui->SetTopPanelButtonsVisibility(false, true);
    }
    // Cleared first, so a missing controller or an unknown safe id leaves no item from the
    // previous opening. Buy, the rows and the purchase handler all treat an empty item as nothing
    // on sale.
    safeStoreItem_.reset();
    if (const SafeController* safe = Controller("GetSafe")) {
        if (const Safe* current = safe->GetSafe(safe->CurrentSafeId())) {
            safeStoreItem_ = std::make_shared<SafeStoreItem>(*current);
        }
    }
    // This text stays when there is no item, no purchasing manager or no matching product.
    std::string price = PRICE_NOT_FOUND;
    if (safeStoreItem_) {
        if (const PurchasingManager* road = GameManager::PurchasingManager.Get()) {
            if (std::optional<IAPProduct> product =
                    road->GetProduct(safeStoreItem_->GetPacket().GooglePlayStoreId)) {
                price = product->Metadata.localizedPriceString;
            }
        } else {
            GameManager::LogEmptySlot("PurchasingManager", "GetProduct");
        }
    }
    // Both buttons get the price because either may be shown, and switching between them later
    // does not set the text again.
    for (const engine::Ref<engine::Text>& label : {lockedButtonText, unlockedButtonText}) {
        if (engine::Text* text = label.Get()) {
            text->SetText(price);
        }
    }
    SetWindowSettings();
}

void SafeWindow::SetWindowSettings() {
    SetSafeResources();
    SetButtonState();
}

// Row i shows resource i of the safe on sale. Rows beyond the resource count are not touched here:
// they are still off from the template or from the last Hide.
void SafeWindow::SetSafeResources() {
    const SafeController* safe = Controller("GetListOfSafeResources");
    if (safe == nullptr || !safeStoreItem_) {
        return;
    }
    const Safe& current = safeStoreItem_->safe();
    for (size_t i = 0; i < current.safeResources.size(); ++i) {
        if (i >= resourceSlots.size()) {
            engine::Log::Warn("safe window: {} slots for the {} resources of \"{}\"",
                              resourceSlots.size(), current.safeResources.size(), current.safeId);
            break;
        }
        if (SafeSlot* slot = resourceSlots[i].Get()) {
            // The rows of a smaller safe sit in the middle of the frame.
            if (auto* rt = dynamic_cast<engine::RectTransform*>(slot->transform())) {
                // Counts only the rows that can be shown, so a safe with more resources than slots
                // is still centred. With 240 wide slots the step is 270: three rows get offsets
                // -1, 0 and 1, so x is -270, 0 and 270; two rows sit at -135 and 135.
                const size_t shown = std::min(current.safeResources.size(), resourceSlots.size());
                const float step = rt->sizeDelta().x + SLOT_GAP;
                const float offset = static_cast<float>(i) - static_cast<float>(shown - 1) / 2.0f;
                rt->SetAnchoredPosition({offset * step, rt->anchoredPosition().y});
            }
            slot->gameObject()->SetActive(true);
            slot->Show(*safe, current.safeResources[i].resource, current, static_cast<int32_t>(i));
        }
    }
}

// Without a controller the safe counts as not full, so the buy button stays hidden.
void SafeWindow::SetButtonState() {
    const SafeController* safe = Controller("CurrentSafeResources");
    SafeWindowStates(safe != nullptr && safe->IsCurrentSafeFull());
}

// The single place that keeps button, description and frame in step: ready shows the buy button
// and the coloured frame, otherwise the locked button and the grey one.
void SafeWindow::SafeWindowStates(bool ready) {
    SetLockedButtonActive(!ready);
    SetUnlockedButtonActive(ready);
    if (engine::Text* text = descriptionText.Get()) {
        text->SetText(MapServices::Lockit(ready ? DESC_READY : DESC_NOT_READY));
    }
    SetShown(greyFrameImage, !ready);
    SetShown(frameImage, ready);
}

void SafeWindow::SetUnlockedButtonActive(bool state) {
    SetShown(unlockedButton, state);
}

void SafeWindow::SetLockedButtonActive(bool state) {
    SetShown(lockedButton, state);
}

// Only starts the purchase; the outcome arrives later through the signals subscribed in Show.
void SafeWindow::Buy() {
    MapServices::PlaySound("button_click");
    if (!safeStoreItem_) {
        return;
    }
    if (PurchasingManager* road = GameManager::PurchasingManager.Get()) {
        road->BuyProduct(safeStoreItem_->GetPacket().DefaultGooglePlayStoreId);
    } else {
        GameManager::LogEmptySlot("PurchasingManager", "BuyProduct");
    }
}

void SafeWindow::OnPurchaseCompleted(const IAPProduct& product) {
    // The signal reports purchases of other products too, so the id is compared with the one on
    // sale here. This test also guarantees the item that AnimateBoughtPieces dereferences
    // unchecked.
    if (!safeStoreItem_ || product.Definition.id != safeStoreItem_->GetPacket().GooglePlayStoreId) {
        return;
    }
    // The purchase road has granted the safe and moved the sequence on; the
    // window shows the pieces flying and leaves.
    AnimateBoughtPieces();
    CloseWindowAfterDelay(CLOSE_DELAY_AFTER_PURCHASE);
}

void SafeWindow::OnPurchaseFailed(const IAPProduct*) {}

void SafeWindow::AnimateBoughtPieces() {
    MapController* map = MapServices::Map("MakeBoughtResourceAnimation");
    if (map == nullptr) {
        return;
    }
    // Read from the store item, since the controller's current safe may already be the next one.
    const Safe& bought = safeStoreItem_->safe();
    for (size_t i = 0; i < bought.safeResources.size() && i < resourceSlots.size(); ++i) {
        if (const SafeSlot* slot = resourceSlots[i].Get()) {
            map->MakeBoughtResourceAnimation(slot->transform()->position(),
                                             bought.safeResources[i].resource, PIECES_PER_RESOURCE,
                                             false);
        }
    }
}

// Swaps the buttons at once, so the same offer cannot be bought again during the delay. The
// controller and window manager are looked up afresh when the delay ends, as their state may have
// changed by then.
void SafeWindow::CloseWindowAfterDelay(double delay) {
    SetLockedButtonActive(true);
    SetUnlockedButtonActive(false);
    // The routine ends if the window is hidden first; a window opened over this
    // one is left alone.
    Invoke(delay, [this] {
        const SafeController* safe = Controller("IsWindowShown");
        const WindowManager* windows = GameManager::WindowManager.Get();
        if (safe != nullptr && safe->IsWindowShown() && windows != nullptr &&
            windows->IsLastWindow(this)) {
            Close();
        }
    });
}

// Subscriptions, blend and the shown flag are not released here but in Hide.
void SafeWindow::Close() {
    BaseWindow::Close();
    MapServices::PlaySound("button_close");
    WindowHelpers::RemoveWindow();
}

void SafeWindow::Hide() {
    BaseWindow::Hide();
    SetShown(subCanvasPanel, false);
    gameObject()->SetActive(false);
    if (UIController* ui = MapServices::Ui("HideBlend")) {
        ui->HideBlend();
        ui->ResetTopPanel();
    }
    purchaseCompleted_.Reset();
    purchaseFailed_.Reset();
    // Switches every row off, so a later safe with fewer resources does not show rows left from
    // this one.
    for (const engine::Ref<SafeSlot>& ref : resourceSlots) {
        if (SafeSlot* slot = ref.Get()) {
            slot->gameObject()->SetActive(false);
        }
    }
    if (SafeController* safe = Controller("ResetSafeResources")) {
        // A safe whose time ran out while it was on show goes now.
        if (safe->TargetTimeValue() - Common::UTCNowTimestamp() <= 0 &&
            safe->StartTimeValue() > 0) {
            safe->ResetCurrentSafeId();
            safe->ResetSafeResources();
        }
        // From here on SafePanel::OnTimeEnd may reset an expired safe by itself again.
        safe->SetIsWindowShown(false);
    }
}

}  // namespace game

/*
 * Feeds the shop's rows into a recycled list and moves its scroll position. Awake stores the
 * player's star count, and UpdateViewsHolder hands that stored number to each row it fills. Both
 * SetItems overloads finish with ShowItems and then OnItemsAdded, so a listener that scrolls on
 * the signal finds the rows already in place.
 */
#include "game/monetizr/MonetizrShopScrollView.h"

#include "game/core/GameManager.h"
#include "game/save/PlayerManager.h"

namespace game {

void MonetizrShopScrollView::Awake() {
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        playerAllStars = player->GetAllStars(GameManager::MapId);
    } else {
        GameManager::LogEmptySlot("PlayerManager", "GetAllStars");
    }
    SetupList({MonetizrSlotSettings::RowHeight, RowSpacing, RowSpacing, RowSpacing});
}

void MonetizrShopScrollView::OnDisable() {
    ClearItems();
}

void MonetizrShopScrollView::OnDestroy() {
    StopAllRoutines();
}

void MonetizrShopScrollView::UpdateViewsHolder(MonetizrShopViewsHolder& holder) {
    MonetizrSlotSettings* slot = holder.Slot();
    // A holder can carry -1 or an index beyond the current rows; either would read outside _data.
    if (slot == nullptr || holder.itemIndex < 0 || holder.itemIndex >= Count()) {
        return;
    }
    slot->Create(_data[static_cast<size_t>(holder.itemIndex)], playerAllStars);
}

void MonetizrShopScrollView::SetItems(std::vector<MonetizrShopModel> items, bool withDelay) {
    if (withDelay) {
        // DefaultItemsDelay is a double, so this picks the other overload; a bool here would
        // recurse.
        SetItems(std::move(items), DefaultItemsDelay);
        return;
    }
    ShowItems(std::move(items));
    OnItemsAdded.Dispatch();
}

void MonetizrShopScrollView::SetItems(std::vector<MonetizrShopModel> items, double delay) {
    StartRoutine(SetItemsLater(std::move(items), delay));
}

engine::Routine MonetizrShopScrollView::SetItemsLater(std::vector<MonetizrShopModel> items,
                                                      double delay) {
    // The rows are a by-value parameter, so the coroutine owns them through the wait.
    co_await engine::Wait(delay);
    ShowItems(std::move(items));
    OnItemsAdded.Dispatch();
}

void MonetizrShopScrollView::JumpTo(int32_t index) {
    if (engine::RecyclingList* list = List()) {
        list->JumpTo(index);
    }
}

void MonetizrShopScrollView::ScrollToWithAnimation(int32_t index) {
    ScrollToWithAnimationAndDelay(index, DefaultScrollDelay);
}

void MonetizrShopScrollView::ScrollToWithAnimationAndDelay(int32_t index, double delay) {
    StartRoutine(ScrollLater(index, delay));
}

engine::Routine MonetizrShopScrollView::ScrollLater(int32_t index, double delay) {
    co_await engine::Wait(delay);
    // The list is fetched after the wait, so the check holds for the moment of scrolling.
    if (engine::RecyclingList* list = List()) {
        list->ScrollTo(index, ScrollSeconds, true);
    }
}

MonetizrSlotSettings* MonetizrShopScrollView::GetSlot(int32_t itemIndex) const {
    const MonetizrShopViewsHolder* holder = ShownHolder(itemIndex);
    return holder != nullptr ? holder->Slot() : nullptr;
}

}  // namespace game

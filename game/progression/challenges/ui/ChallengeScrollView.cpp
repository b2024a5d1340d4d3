/*
 * Feeds challenge models to a recycling list and fills a row's slot whenever that row is bound to
 * an item. New items are shown at once or after a short wait, and in both cases OnItemsAdded is
 * dispatched only after they are shown.
 */
#include "game/progression/challenges/ui/ChallengeScrollView.h"

#include "engine/core/Engine.h"
#include "engine/ui/RecyclingList.h"

namespace game {

void ChallengeScrollView::Awake() {
    SetupList({ROW_HEIGHT, ROW_SPACING, ROW_SPACING, ROW_SPACING});
}

void ChallengeScrollView::OnDisable() {
    // Pending fills and scrolls end before the clearing, so a delayed SetItems cannot refill the
    // list afterwards.
    StopAllRoutines();
    ClearItems();
}

void ChallengeScrollView::UpdateViewsHolder(ChallengeViewsHolder& holder) {
    ChallengeSlot* slot = holder.Slot();
    if (slot == nullptr || holder.itemIndex < 0 || holder.itemIndex >= Count()) {
        return;
    }
    slot->Create(_data[static_cast<size_t>(holder.itemIndex)]);
}

void ChallengeScrollView::SetItems(std::vector<ChallengeModel> items, bool withDelay) {
    if (withDelay) {
        StartRoutine(SetItemsLater(std::move(items)));
        return;
    }
    ShowItems(std::move(items));
    OnItemsAdded.Dispatch();
}

// The items are taken by value, so the coroutine owns them throughout the wait, when the caller's
// vector may be gone.
engine::Routine ChallengeScrollView::SetItemsLater(std::vector<ChallengeModel> items) {
    co_await engine::Wait(ITEMS_DELAY);
    ShowItems(std::move(items));
    OnItemsAdded.Dispatch();
}

void ChallengeScrollView::JumpTo(int32_t index) {
    if (engine::RecyclingList* list = List()) {
        list->JumpTo(index);
    }
}

void ChallengeScrollView::ScrollToWithAnimation(int32_t index) {
    StartRoutine(ScrollLater(index));
}

engine::Routine ChallengeScrollView::ScrollLater(int32_t index) {
    co_await engine::Wait(SCROLL_DELAY);
    if (engine::RecyclingList* list = List()) {
        list->ScrollTo(index, SCROLL_SECONDS, true);
    }
}

ChallengeSlot* ChallengeScrollView::GetSlot(int32_t itemIndex) const {
    const ChallengeViewsHolder* holder = ShownHolder(itemIndex);
    return holder != nullptr ? holder->Slot() : nullptr;
}

}  // namespace game

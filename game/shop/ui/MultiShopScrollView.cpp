/*
 * Feeds shop rows to a recycling list. SetItems stores the rows, at once or after a delay, and
 * UpdateViewsHolder then fills each row widget from _data by its item index. The list must be set
 * up in Awake first; until then List() is null and the jump and scroll calls do nothing.
 */
#include "game/shop/ui/MultiShopScrollView.h"

namespace game {

void MultiShopScrollView::Awake() {
    SetupList({rowHeight_, rowSpacing_, rowSpacing_, 0.0f});
}

// Disabling drops the rows, so whoever shows the list again has to call SetItems again.
void MultiShopScrollView::OnDisable() {
    ClearItems();
}

void MultiShopScrollView::OnDestroy() {
    StopAllRoutines();
}

void MultiShopScrollView::UpdateViewsHolder(MultiShopViewsHolder& holder) {
    MultiShopSlot* slot = holder.Slot();
    // Skips a holder without a slot or with an index outside the current rows, which would read
    // past _data.
    if (slot == nullptr || holder.itemIndex < 0 || holder.itemIndex >= Count()) {
        return;
    }
    slot->Create(_data[static_cast<size_t>(holder.itemIndex)]);
}

void MultiShopScrollView::JumpTo(int32_t index) {
    if (engine::RecyclingList* list = List()) {
        list->JumpTo(index);
    }
}

void MultiShopScrollView::ScrollToWithAnimation(int32_t index) {
    StartRoutine(ScrollToWithAnimationAndDelay(index, 0.5));
}

engine::Routine MultiShopScrollView::ScrollToWithAnimationAndDelay(int32_t index, double delay) {
    co_await engine::Wait(delay);
    if (engine::RecyclingList* list = List()) {
        list->ScrollTo(index, ScrollSeconds, true);
    }
}

void MultiShopScrollView::SetItems(std::vector<MultiShopModel> items, bool withDelay,
                                   double delay) {
    if (withDelay) {
        StartRoutine(SetItemsLater(std::move(items), delay));
        return;
    }
    ShowItems(std::move(items));
}

engine::Routine MultiShopScrollView::SetItemsLater(std::vector<MultiShopModel> items,
                                                   double delay) {
    co_await engine::Wait(delay);
    ShowItems(std::move(items));
}

MultiShopSlot* MultiShopScrollView::GetSlot(int32_t itemIndex) const {
    const MultiShopViewsHolder* holder = ShownHolder(itemIndex);
    return holder != nullptr ? holder->Slot() : nullptr;
}

}  // namespace game

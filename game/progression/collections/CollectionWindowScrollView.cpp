/*
 * Feeds collection rows to a recycling list and scrolls it to a given row, each at once or after a
 * wait. Delayed calls run as separate routines that do not wait for each other, so a scroll to
 * rows still on their way needs a longer delay than the rows have.
 */
#include "game/progression/collections/CollectionWindowScrollView.h"

#include "engine/ui/RecyclingList.h"

namespace game {

void CollectionWindowScrollView::Awake() {
    SetupList({CollectionContainerSlot::RowHeight, RowSpacing, RowSpacing, RowSpacing});
}

void CollectionWindowScrollView::OnDisable() {
    ClearItems();
}

void CollectionWindowScrollView::OnDestroy() {
    StopAllRoutines();
}

void CollectionWindowScrollView::UpdateViewsHolder(CollectionViewsHolder& holder) {
    CollectionContainerSlot* slot = holder.Slot();
    // A holder starts at index -1, and its index may lie past the end of a shorter new list; both
    // are skipped before _data is read.
    if (slot == nullptr || holder.itemIndex < 0 || holder.itemIndex >= Count()) {
        return;
    }
    slot->SetCollection(_data[static_cast<size_t>(holder.itemIndex)].Data);
}

void CollectionWindowScrollView::SetItems(std::vector<CollectionModel> items) {
    ShowItems(std::move(items));
}

void CollectionWindowScrollView::SetItems(std::vector<CollectionModel> items, double delay) {
    StartRoutine(SetItemsLater(std::move(items), delay));
}

engine::Routine CollectionWindowScrollView::SetItemsLater(std::vector<CollectionModel> items,
                                                          double delay) {
    // The rows were passed by value, so the routine owns them across the wait.
    co_await engine::Wait(delay);
    ShowItems(std::move(items));
}

void CollectionWindowScrollView::ScrollTo(int32_t index, double delay) {
    StartRoutine(ScrollLater(index, delay));
}

engine::Routine CollectionWindowScrollView::ScrollLater(int32_t index, double delay) {
    co_await engine::Wait(delay);
    // Looked up after the wait, because the list may be gone by then; in that case
    // OnScrollCompleted is not sent.
    engine::RecyclingList* list = List();
    if (list == nullptr) {
        co_return;
    }
    list->ScrollTo(index, ScrollSeconds, true);
    co_await engine::Wait(static_cast<double>(ScrollSeconds));
    OnScrollCompleted();
}

CollectionContainerSlot* CollectionWindowScrollView::GetSlot(int32_t itemIndex) const {
    const CollectionViewsHolder* holder = ShownHolder(itemIndex);
    return holder != nullptr ? holder->Slot() : nullptr;
}

}  // namespace game

/*
 * Feeds the library's rows to a recycling list and moves the list to a wanted row. SetItems shows
 * the models at once or after a pause, and UpdateViewsHolder draws the model at a holder's index
 * into its slot. Delayed work runs as routines, which OnDestroy stops.
 */
#include "game/progression/library/ui/LibraryScrollView.h"

#include <algorithm>
#include "engine/ui/RecyclingList.h"
#include "game/progression/library/ui/LibraryPartSlot.h"

namespace game {

void LibraryViewsHolder::CollectViews() {
    engine::RectTransform* rt = root.Get();
    slot = engine::Ref<LibraryPartSlot>(
        rt != nullptr ? rt->gameObject()->GetComponent<LibraryPartSlot>() : nullptr);
}

void LibraryScrollView::Awake() {
    SetupList({LibraryPartSlot::RowHeight, RowSpacing, RowSpacing, RowSpacing});
}

void LibraryScrollView::OnDisable() {
    ClearItems();
}

void LibraryScrollView::OnDestroy() {
    StopAllRoutines();
}

void LibraryScrollView::UpdateViewsHolder(LibraryViewsHolder& holder) {
    LibraryPartSlot* slot = holder.Slot();
    // A holder starts at index -1, and its index may lie past the end of the current data; both
    // are ignored.
    if (slot == nullptr || holder.itemIndex < 0 || holder.itemIndex >= Count()) {
        return;
    }
    slot->Create(_data[static_cast<size_t>(holder.itemIndex)]);
}

void LibraryScrollView::SetItems(std::vector<LibraryModel> items, bool withDelay) {
    if (withDelay) {
        StartRoutine(SetItemsLater(std::move(items)));
    } else {
        ShowItems(std::move(items));
    }
}

engine::Routine LibraryScrollView::SetItemsLater(std::vector<LibraryModel> items) {
    co_await engine::Wait(ItemsDelay);
    ShowItems(std::move(items));
}

void LibraryScrollView::JumpTo(int32_t index) {
    // The count is tested first because clamping to 0..-1 is undefined. With 5 rows, index 9
    // becomes 4.
    if (engine::RecyclingList* list = List(); list != nullptr && Count() > 0) {
        list->JumpTo(std::clamp(index, 0, Count() - 1));
    }
}

void LibraryScrollView::ScrollToWithAnimationAndDelay(int32_t index, double delay) {
    StartRoutine(ScrollLater(index, delay));
}

engine::Routine LibraryScrollView::ScrollLater(int32_t index, double delay) {
    co_await engine::Wait(delay);
    // List and count are read after the wait, since the items may have changed meanwhile.
    engine::RecyclingList* list = List();
    // A target outside the rows goes to the nearest end; an empty list stays.
    if (list == nullptr || Count() == 0) {
        co_return;
    }
    list->ScrollTo(std::clamp(index, 0, Count() - 1), ScrollSeconds, true);
}

LibraryPartSlot* LibraryScrollView::GetSlot(int32_t itemIndex) const {
    // Null when no holder currently shows that item, so callers must test the result.
    const LibraryViewsHolder* holder = ShownHolder(itemIndex);
    return holder != nullptr ? holder->Slot() : nullptr;
}

}  // namespace game

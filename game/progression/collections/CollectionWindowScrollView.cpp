#include "game/progression/collections/CollectionWindowScrollView.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"

namespace game {

void CollectionWindowScrollView::Awake() {
    engine::RecyclingList* list = gameObject()->GetComponent<engine::RecyclingList>();
    if (list == nullptr) {
        list = gameObject()->AddComponent<engine::RecyclingList>();
    }
    list_ = engine::Ref<engine::RecyclingList>(list);
    list->spacing = RowSpacing;
    list->paddingTop = RowSpacing;
    list->paddingBottom = RowSpacing;
    list->Setup(
        scrollRect.Get(), CollectionContainerSlot::RowHeight,
        [this](engine::RectTransform*) -> engine::RectTransform* {
            CollectionViewsHolder holder = CreateViewsHolder(static_cast<int32_t>(holders_.size()));
            holders_.push_back(holder);
            return holder.root.Get();
        },
        [this](engine::RectTransform* row, int index) {
            for (CollectionViewsHolder& holder : holders_) {
                if (holder.root == row) {
                    holder.itemIndex = index;
                    UpdateViewsHolder(holder);
                    return;
                }
            }
        });
}

void CollectionWindowScrollView::OnDisable() {
    if (!_data.empty()) {
        Replace({});
    }
}

void CollectionWindowScrollView::OnDestroy() {
    StopAllRoutines();
}

CollectionViewsHolder CollectionWindowScrollView::CreateViewsHolder(int32_t itemIndex) {
    CollectionViewsHolder holder;
    engine::ScrollRect* scroll = scrollRect.Get();
    if (!itemTemplate || scroll == nullptr || !scroll->content) {
        return holder;
    }
    engine::AwakeBatch batch;
    holder.root = engine::Ref<engine::RectTransform>(itemTemplate(scroll->content.Get()));
    holder.itemIndex = itemIndex;
    holder.CollectViews();
    return holder;
}

void CollectionWindowScrollView::UpdateViewsHolder(CollectionViewsHolder& holder) {
    CollectionContainerSlot* slot = holder.Slot();
    if (slot == nullptr || holder.itemIndex < 0 ||
        holder.itemIndex >= static_cast<int32_t>(_data.size())) {
        return;
    }
    slot->SetCollection(_data[static_cast<size_t>(holder.itemIndex)].Data);
}

void CollectionWindowScrollView::SetItems(std::vector<CollectionModel> items) {
    Replace(std::move(items));
}

void CollectionWindowScrollView::SetItems(std::vector<CollectionModel> items, double delay) {
    StartRoutine(SetItemsLater(std::move(items), delay));
}

engine::Routine CollectionWindowScrollView::SetItemsLater(std::vector<CollectionModel> items,
                                                          double delay) {
    co_await engine::Wait(delay);
    Replace(std::move(items));
}

void CollectionWindowScrollView::Replace(std::vector<CollectionModel> items) {
    _data = std::move(items);
    if (engine::RecyclingList* list = list_.Get()) {
        list->SetCount(static_cast<int>(_data.size()));
        // Every shown row reads its collection again, also when the count stayed.
        list->Refresh();
    }
}

void CollectionWindowScrollView::ScrollTo(int32_t index, double delay) {
    StartRoutine(ScrollLater(index, delay));
}

engine::Routine CollectionWindowScrollView::ScrollLater(int32_t index, double delay) {
    co_await engine::Wait(delay);
    engine::RecyclingList* list = list_.Get();
    if (list == nullptr) {
        co_return;
    }
    list->ScrollTo(index, ScrollSeconds, true);
    co_await engine::Wait(static_cast<double>(ScrollSeconds));
    OnScrollCompleted();
}

CollectionContainerSlot* CollectionWindowScrollView::GetSlot(int32_t itemIndex) const {
    for (const CollectionViewsHolder& holder : holders_) {
        engine::RectTransform* root = holder.root.Get();
        if (holder.itemIndex == itemIndex && root != nullptr && root->gameObject()->activeSelf()) {
            return holder.Slot();
        }
    }
    return nullptr;
}

}  // namespace game

#include "game/shop/ui/MultiShopScrollView.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"

namespace game {

void MultiShopScrollView::Awake() {
    engine::RecyclingList* list = gameObject()->GetComponent<engine::RecyclingList>();
    if (list == nullptr) {
        list = gameObject()->AddComponent<engine::RecyclingList>();
    }
    list_ = engine::Ref<engine::RecyclingList>(list);
    list->spacing = rowSpacing_;
    list->paddingTop = rowSpacing_;
    list->Setup(
        scrollRect.Get(), rowHeight_,
        [this](engine::RectTransform*) -> engine::RectTransform* {
            MultiShopViewsHolder holder = CreateViewsHolder(static_cast<int32_t>(holders_.size()));
            holders_.push_back(holder);
            return holder.root.Get();
        },
        [this](engine::RectTransform* row, int index) {
            for (MultiShopViewsHolder& holder : holders_) {
                if (holder.root == row) {
                    holder.itemIndex = index;
                    UpdateViewsHolder(holder);
                    return;
                }
            }
        });
}

void MultiShopScrollView::OnDisable() {
    if (!_data.empty()) {
        Replace({});
    }
}

void MultiShopScrollView::OnDestroy() {
    StopAllRoutines();
}

MultiShopViewsHolder MultiShopScrollView::CreateViewsHolder(int32_t itemIndex) {
    MultiShopViewsHolder holder;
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

void MultiShopScrollView::UpdateViewsHolder(MultiShopViewsHolder& holder) {
    MultiShopSlot* slot = holder.Slot();
    if (slot == nullptr || holder.itemIndex < 0 ||
        holder.itemIndex >= static_cast<int32_t>(_data.size())) {
        return;
    }
    slot->Create(_data[static_cast<size_t>(holder.itemIndex)]);
}

void MultiShopScrollView::JumpTo(int32_t index) {
    if (engine::RecyclingList* list = list_.Get()) {
        list->JumpTo(index);
    }
}

void MultiShopScrollView::ScrollToWithAnimation(int32_t index) {
    StartRoutine(ScrollToWithAnimationAndDelay(index, 0.5));
}

engine::Routine MultiShopScrollView::ScrollToWithAnimationAndDelay(int32_t index, double delay) {
    co_await engine::Wait(delay);
    if (engine::RecyclingList* list = list_.Get()) {
        list->ScrollTo(index, ScrollSeconds, true);
    }
}

void MultiShopScrollView::SetItems(std::vector<MultiShopModel> items, bool withDelay,
                                   double delay) {
    if (withDelay) {
        StartRoutine(SetItemsLater(std::move(items), delay));
        return;
    }
    Replace(std::move(items));
}

engine::Routine MultiShopScrollView::SetItemsLater(std::vector<MultiShopModel> items,
                                                   double delay) {
    co_await engine::Wait(delay);
    Replace(std::move(items));
}

void MultiShopScrollView::Replace(std::vector<MultiShopModel> items) {
    _data = std::move(items);
    if (engine::RecyclingList* list = list_.Get()) {
        list->SetCount(static_cast<int>(_data.size()));
        // Every shown row reads its record again, also when the count stayed.
        list->Refresh();
    }
}

MultiShopSlot* MultiShopScrollView::GetSlot(int32_t itemIndex) const {
    for (const MultiShopViewsHolder& holder : holders_) {
        engine::RectTransform* root = holder.root.Get();
        if (holder.itemIndex == itemIndex && root != nullptr && root->gameObject()->activeSelf()) {
            return holder.Slot();
        }
    }
    return nullptr;
}

}  // namespace game

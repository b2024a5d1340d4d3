#include "game/progression/challenges/ui/ChallengeScrollView.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/progression/challenges/ui/ChallengeSlot.h"

namespace game {

ChallengeSlot* ChallengeScrollView::Holder::Slot() const {
    engine::RectTransform* rt = root.Get();
    return rt != nullptr ? rt->gameObject()->GetComponent<ChallengeSlot>() : nullptr;
}

void ChallengeScrollView::Awake() {
    engine::RecyclingList* list = gameObject()->GetComponent<engine::RecyclingList>();
    if (list == nullptr) {
        list = gameObject()->AddComponent<engine::RecyclingList>();
    }
    list_ = engine::Ref<engine::RecyclingList>(list);
    list->spacing = ROW_SPACING;
    list->paddingTop = ROW_SPACING;
    list->paddingBottom = ROW_SPACING;
    list->Setup(
        scrollRect.Get(), ROW_HEIGHT,
        [this](engine::RectTransform* content) -> engine::RectTransform* {
            if (!itemTemplate) {
                return nullptr;
            }
            engine::AwakeBatch batch;
            Holder holder;
            holder.root = engine::Ref<engine::RectTransform>(itemTemplate(content));
            holders_.push_back(holder);
            return holder.root.Get();
        },
        [this](engine::RectTransform* row, int index) {
            for (Holder& holder : holders_) {
                if (holder.root == row) {
                    holder.itemIndex = index;
                    Bind(holder);
                    return;
                }
            }
        });
}

void ChallengeScrollView::OnDisable() {
    StopAllRoutines();
    if (!_data.empty()) {
        Replace({});
    }
}

void ChallengeScrollView::Bind(Holder& holder) {
    ChallengeSlot* slot = holder.Slot();
    if (slot == nullptr || holder.itemIndex < 0 ||
        holder.itemIndex >= static_cast<int32_t>(_data.size())) {
        return;
    }
    slot->Create(_data[static_cast<size_t>(holder.itemIndex)]);
}

void ChallengeScrollView::SetItems(std::vector<ChallengeModel> items, bool withDelay) {
    if (withDelay) {
        StartRoutine(SetItemsLater(std::move(items)));
        return;
    }
    Replace(std::move(items));
    OnItemsAdded.Dispatch();
}

engine::Routine ChallengeScrollView::SetItemsLater(std::vector<ChallengeModel> items) {
    co_await engine::Wait(ITEMS_DELAY);
    Replace(std::move(items));
    OnItemsAdded.Dispatch();
}

void ChallengeScrollView::Replace(std::vector<ChallengeModel> items) {
    _data = std::move(items);
    if (engine::RecyclingList* list = list_.Get()) {
        list->SetCount(static_cast<int>(_data.size()));
        // Every shown row reads its record again, also when the count stayed.
        list->Refresh();
    }
}

void ChallengeScrollView::JumpTo(int32_t index) {
    if (engine::RecyclingList* list = list_.Get()) {
        list->JumpTo(index);
    }
}

void ChallengeScrollView::ScrollToWithAnimation(int32_t index) {
    StartRoutine(ScrollLater(index));
}

engine::Routine ChallengeScrollView::ScrollLater(int32_t index) {
    co_await engine::Wait(SCROLL_DELAY);
    if (engine::RecyclingList* list = list_.Get()) {
        list->ScrollTo(index, SCROLL_SECONDS, true);
    }
}

ChallengeSlot* ChallengeScrollView::GetSlot(int32_t itemIndex) const {
    for (const Holder& holder : holders_) {
        engine::RectTransform* root = holder.root.Get();
        if (holder.itemIndex == itemIndex && root != nullptr && root->gameObject()->activeSelf()) {
            return holder.Slot();
        }
    }
    return nullptr;
}

}  // namespace game

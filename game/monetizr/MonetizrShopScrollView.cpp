#include "game/monetizr/MonetizrShopScrollView.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/GameManager.h"
#include "game/save/PlayerManager.h"

namespace game {

void MonetizrShopScrollView::Awake() {
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        playerAllStars = player->GetAllStars(GameManager::MapId);
    } else {
        GameManager::LogEmptySlot("PlayerManager", "GetAllStars");
    }
    engine::RecyclingList* list = gameObject()->GetComponent<engine::RecyclingList>();
    if (list == nullptr) {
        list = gameObject()->AddComponent<engine::RecyclingList>();
    }
    list_ = engine::Ref<engine::RecyclingList>(list);
    list->spacing = RowSpacing;
    list->paddingTop = RowSpacing;
    list->paddingBottom = RowSpacing;
    list->Setup(
        scrollRect.Get(), MonetizrSlotSettings::RowHeight,
        [this](engine::RectTransform*) -> engine::RectTransform* {
            MonetizrShopViewsHolder holder =
                CreateViewsHolder(static_cast<int32_t>(holders_.size()));
            holders_.push_back(holder);
            return holder.root.Get();
        },
        [this](engine::RectTransform* row, int index) {
            for (MonetizrShopViewsHolder& holder : holders_) {
                if (holder.root == row) {
                    holder.itemIndex = index;
                    UpdateViewsHolder(holder);
                    return;
                }
            }
        });
}

void MonetizrShopScrollView::OnDisable() {
    if (!data_.empty()) {
        Replace({});
    }
}

void MonetizrShopScrollView::OnDestroy() {
    StopAllRoutines();
}

MonetizrShopViewsHolder MonetizrShopScrollView::CreateViewsHolder(int32_t itemIndex) {
    MonetizrShopViewsHolder holder;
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

void MonetizrShopScrollView::UpdateViewsHolder(MonetizrShopViewsHolder& holder) {
    MonetizrSlotSettings* slot = holder.Slot();
    if (slot == nullptr || holder.itemIndex < 0 ||
        holder.itemIndex >= static_cast<int32_t>(data_.size())) {
        return;
    }
    slot->Create(data_[static_cast<size_t>(holder.itemIndex)], playerAllStars);
}

void MonetizrShopScrollView::SetItems(std::vector<MonetizrShopModel> items, bool withDelay) {
    if (withDelay) {
        SetItems(std::move(items), DefaultItemsDelay);
        return;
    }
    Replace(std::move(items));
    OnItemsAdded.Dispatch();
}

void MonetizrShopScrollView::SetItems(std::vector<MonetizrShopModel> items, double delay) {
    StartRoutine(SetItemsLater(std::move(items), delay));
}

engine::Routine MonetizrShopScrollView::SetItemsLater(std::vector<MonetizrShopModel> items,
                                                      double delay) {
    co_await engine::Wait(delay);
    Replace(std::move(items));
    OnItemsAdded.Dispatch();
}

void MonetizrShopScrollView::Replace(std::vector<MonetizrShopModel> items) {
    data_ = std::move(items);
    if (engine::RecyclingList* list = list_.Get()) {
        list->SetCount(static_cast<int>(data_.size()));
        // Every shown row reads its record again, also when the count stayed.
        list->Refresh();
    }
}

void MonetizrShopScrollView::JumpTo(int32_t index) {
    if (engine::RecyclingList* list = list_.Get()) {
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
    if (engine::RecyclingList* list = list_.Get()) {
        list->ScrollTo(index, ScrollSeconds, true);
    }
}

MonetizrSlotSettings* MonetizrShopScrollView::GetSlot(int32_t itemIndex) const {
    for (const MonetizrShopViewsHolder& holder : holders_) {
        engine::RectTransform* root = holder.root.Get();
        if (holder.itemIndex == itemIndex && root != nullptr && root->gameObject()->activeSelf()) {
            return holder.Slot();
        }
    }
    return nullptr;
}

}  // namespace game

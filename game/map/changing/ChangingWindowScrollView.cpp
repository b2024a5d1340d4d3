#include "game/map/changing/ChangingWindowScrollView.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/GameManager.h"
#include "game/save/PlayerManager.h"

#include <algorithm>

namespace game {

void ChangingWindowScrollView::Awake() {
    engine::RecyclingList* list = gameObject()->GetComponent<engine::RecyclingList>();
    if (list == nullptr) {
        list = gameObject()->AddComponent<engine::RecyclingList>();
    }
    list_ = engine::Ref<engine::RecyclingList>(list);
    list->spacing = RowSpacing;
    list->Setup(
        scrollRect.Get(), RowHeight,
        [this](engine::RectTransform*) -> engine::RectTransform* {
            LocationViewsHolder holder = CreateViewsHolder(static_cast<int32_t>(holders_.size()));
            holders_.push_back(holder);
            return holder.root.Get();
        },
        [this](engine::RectTransform* row, int index) {
            for (LocationViewsHolder& holder : holders_) {
                if (holder.root == row) {
                    holder.itemIndex = index;
                    UpdateViewsHolder(holder);
                    return;
                }
            }
        });
    scrolled_ = list->onScrollCompleted.Subscribe([this] {
        std::function<void()> done = std::move(onScrolled_);
        onScrolled_ = nullptr;
        if (done) {
            done();
        }
    });
}

void ChangingWindowScrollView::OnDisable() {
    if (!_data.empty()) {
        _data.clear();
        if (engine::RecyclingList* list = list_.Get()) {
            list->SetCount(0);
        }
    }
}

void ChangingWindowScrollView::OnDestroy() {
    StopAllRoutines();
    scrolled_.Reset();
}

void ChangingWindowScrollView::Create(const std::vector<Location>& locations) {
    _locations = locations;
    StartRoutine(Init());
}

engine::Routine ChangingWindowScrollView::Init() {
    co_await engine::Wait(InitDelay);
    std::vector<LocationModel> models;
    const PlayerManager* player = GameManager::PlayerManager.Get();
    for (const Location& location : _locations) {
        LocationModel model{location, std::nullopt};
        if (player != nullptr) {
            if (const LocationData* data = player->GetLocationData(
                    GameManager::MapId, GameManager::SectorId, location.id)) {
                model.locationData = *data;
            }
        }
        models.push_back(std::move(model));
    }
    _data = std::move(models);
    if (engine::RecyclingList* list = list_.Get()) {
        list->SetCount(static_cast<int>(_data.size()));
        // Every shown row reads its model again, also when the count stayed.
        list->Refresh();
    }
}

LocationViewsHolder ChangingWindowScrollView::CreateViewsHolder(int32_t itemIndex) {
    LocationViewsHolder holder;
    engine::RecyclingList* list = list_.Get();
    engine::ScrollRect* scroll = scrollRect.Get();
    if (!itemTemplate || list == nullptr || scroll == nullptr || !scroll->content) {
        return holder;
    }
    engine::AwakeBatch batch;
    holder.root = engine::Ref<engine::RectTransform>(itemTemplate(scroll->content.Get()));
    holder.itemIndex = itemIndex;
    holder.CollectViews();
    return holder;
}

void ChangingWindowScrollView::UpdateViewsHolder(LocationViewsHolder& holder) {
    ChangingSlot* slot = holder.ChangingSlot();
    if (slot == nullptr || holder.itemIndex < 0 ||
        holder.itemIndex >= static_cast<int32_t>(_data.size())) {
        return;
    }
    const LocationModel& model = _data[static_cast<size_t>(holder.itemIndex)];
    slot->Create(model.location, model.locationData);
}

bool ChangingWindowScrollView::SmoothScrollTo(int32_t index, float seconds,
                                              std::function<void()> onDone, bool overrideRunning) {
    engine::RecyclingList* list = list_.Get();
    if (list == nullptr) {
        return false;
    }
    std::function<void()> previous = onScrolled_;
    onScrolled_ = std::move(onDone);
    if (!list->ScrollTo(index, seconds, overrideRunning)) {
        onScrolled_ = std::move(previous);
        return false;
    }
    return true;
}

bool ChangingWindowScrollView::IsScrolling() const {
    const engine::RecyclingList* list = list_.Get();
    return list != nullptr && list->isScrolling();
}

ChangingSlot* ChangingWindowScrollView::GetSlot(int32_t itemIndex) const {
    for (const LocationViewsHolder& holder : holders_) {
        engine::RectTransform* root = holder.root.Get();
        if (holder.itemIndex == itemIndex && root != nullptr && root->gameObject()->activeSelf()) {
            return holder.ChangingSlot();
        }
    }
    return nullptr;
}

}  // namespace game

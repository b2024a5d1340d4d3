#include "game/map/prestige/AllLocationsScrollView.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/map/MapServices.h"
#include "game/save/PlayerManager.h"

#include <algorithm>
#include <cmath>

namespace game {

void AllLocationsScrollView::Awake() {
    engine::RecyclingList* list = gameObject()->GetComponent<engine::RecyclingList>();
    if (list == nullptr) {
        list = gameObject()->AddComponent<engine::RecyclingList>();
    }
    list_ = engine::Ref<engine::RecyclingList>(list);
    list->spacing = RowSpacing;
    list->Setup(
        scrollRect.Get(), RowHeight,
        [this](engine::RectTransform*) -> engine::RectTransform* {
            LocViewsHolder holder = CreateViewsHolder(static_cast<int32_t>(holders_.size()));
            holders_.push_back(holder);
            return holder.root.Get();
        },
        [this](engine::RectTransform* row, int index) {
            for (LocViewsHolder& holder : holders_) {
                if (holder.root == row) {
                    holder.itemIndex = index;
                    UpdateViewsHolder(holder);
                    return;
                }
            }
        });
}

void AllLocationsScrollView::Start() {
    ApplyPadding();
}

void AllLocationsScrollView::ApplyPadding() {
    // Rows stand centred: the content keeps equal margins beside the row width.
    engine::ScrollRect* scroll = scrollRect.Get();
    engine::RectTransform* content = scroll != nullptr ? scroll->content.Get() : nullptr;
    auto* view = dynamic_cast<engine::RectTransform*>(transform());
    if (content != nullptr && view != nullptr) {
        const auto padding = static_cast<int32_t>((view->size().x - rowWidth) / 2.0f);
        content->SetSizeDelta({-2.0f * static_cast<float>(std::max(0, padding)),
                               content->sizeDelta().y});
    }
}

void AllLocationsScrollView::OnDestroy() {
    StopAllRoutines();
}

void AllLocationsScrollView::Create() {
    StartRoutine(Fill());
}

engine::Routine AllLocationsScrollView::Fill() {
    co_await engine::EndOfFrame();
    const PlayerManager* player = GameManager::PlayerManager.Get();
    const ContentManager* content = GameManager::ContentManager.Get();
    if (player == nullptr || content == nullptr) {
        GameManager::LogEmptySlot(player == nullptr ? "PlayerManager" : "ContentManager",
                                  "GetAllLocations");
        co_return;
    }
    const int32_t prestige = player->GetResource(Config::Resources::PRESTIGE);
    std::vector<LocModel> models;
    for (const Location* location : player->GetAllLocations()) {
        LocModel model;
        model.Location = *location;
        const Sector* sector = content->GetSectorForLocation(GameManager::MapId, location->id);
        model.SectorId = sector != nullptr ? sector->id : std::string();
        if (const LocationData* data =
                player->GetLocationData(GameManager::MapId, model.SectorId, location->id)) {
            model.LocationData = *data;
        }
        if (ContentManager::GetLocationPrestige(*location) <= prestige) {
            _currentLocationIndex = static_cast<int32_t>(models.size());
        }
        models.push_back(std::move(model));
    }
    // The closing row: what comes next is still being built.
    models.emplace_back();
    _data = std::move(models);
    engine::RecyclingList* list = list_.Get();
    if (list == nullptr) {
        co_return;
    }
    ApplyPadding();
    list->SetCount(static_cast<int>(_data.size()));
    list->Refresh();
    co_await engine::EndOfFrame();
    if (engine::RecyclingList* l = list_.Get()) {
        l->JumpTo(std::max(0, _currentLocationIndex - _smoothScrollOffset));
        l->ScrollTo(_currentLocationIndex, _smoothScrollDuration, true);
    }
}

LocViewsHolder AllLocationsScrollView::CreateViewsHolder(int32_t itemIndex) {
    LocViewsHolder holder;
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

void AllLocationsScrollView::UpdateViewsHolder(LocViewsHolder& holder) {
    PrestigeSlotAll* slot = holder.Slot();
    const int32_t index = holder.itemIndex;
    if (slot == nullptr || index < 0 || index >= Count()) {
        return;
    }
    const LocModel& model = _data[static_cast<size_t>(index)];
    slot->SetLocation(model.Location ? &*model.Location : nullptr, model.SectorId);
    if (index == _currentLocationIndex) {
        slot->ShowCurrent();
    } else if (index >= Count() - 1) {
        slot->ShowComingSoon();
    } else if (index > _currentLocationIndex) {
        slot->ShowNext();
    } else {
        slot->ShowComplete();
    }
}

PrestigeSlotAll* AllLocationsScrollView::GetSlot(int32_t itemIndex) const {
    for (const LocViewsHolder& holder : holders_) {
        engine::RectTransform* root = holder.root.Get();
        if (holder.itemIndex == itemIndex && root != nullptr && root->gameObject()->activeSelf()) {
            return holder.Slot();
        }
    }
    return nullptr;
}

}  // namespace game

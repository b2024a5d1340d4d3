/*
 * Fills the all-levels list and decides which view each row shows. Create starts Fill, which waits
 * for the frame to end, copies the player's locations into models, notes the current one and
 * passes the models to the list. The list then calls UpdateViewsHolder for a row, which compares
 * its index with _currentLocationIndex, so that index must be final before ShowItems runs.
 */
#include "game/map/prestige/AllLocationsScrollView.h"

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
    SetupList({RowHeight, RowSpacing});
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
        // A view 1520 wide with rows of 1400 gives a margin of 60 and a size delta of -120. A view
        // narrower than its rows gives a negative margin, which is raised to 0.
        const auto padding = static_cast<int32_t>((view->size().x - rowWidth) / 2.0f);
        content->SetSizeDelta({-2.0f * static_cast<float>(std::max(0, padding)),
                               content->sizeDelta().y});
    }
}

void AllLocationsScrollView::OnDestroy() {
    // Fill touches members after each wait, so it must not resume once the object is destroyed.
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
        // The model is not yet added, so the size is its own index. Later matches overwrite
        // earlier ones, which leaves the last location whose prestige the player has reached; with
        // no match the earlier index stays.
        if (ContentManager::GetLocationPrestige(*location) <= prestige) {
            _currentLocationIndex = static_cast<int32_t>(models.size());
        }
        models.push_back(std::move(model));
    }
    // The closing row: what comes next is still being built.
    models.emplace_back();
    // Without a list the models are only stored, and the routine ends before any scrolling.
    if (List() == nullptr) {
        _data = std::move(models);
        co_return;
    }
    ApplyPadding();
    ShowItems(std::move(models));
    co_await engine::EndOfFrame();
    if (engine::RecyclingList* l = List()) {
        // Jumps close by and glides the rest, so a long list does not scroll from the top: index
        // 12 jumps to 7 and glides to 12, index 3 starts from 0.
        l->JumpTo(std::max(0, _currentLocationIndex - _smoothScrollOffset));
        l->ScrollTo(_currentLocationIndex, _smoothScrollDuration, true);
    }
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
    const LocViewsHolder* holder = ShownHolder(itemIndex);
    return holder != nullptr ? holder->Slot() : nullptr;
}

}  // namespace game

/*
 * Feeds the recycled rows of the location list and scrolls it on request. Create keeps the
 * locations and starts a delayed routine that pairs each with its saved data; the list then asks
 * for rows one by one, and each slot is filled from its pair. One completion callback is held at a
 * time and is used up when the scroll ends.
 */
#include "game/map/changing/ChangingWindowScrollView.h"

#include "game/core/GameManager.h"
#include "game/save/PlayerManager.h"

namespace game {

void ChangingWindowScrollView::Awake() {
    SetupList({RowHeight, RowSpacing});
    scrolled_ = List()->onScrollCompleted.Subscribe([this] {
        // Taken out and cleared before it is called, so a callback that starts another scroll does
        // not have its new callback wiped.
        std::function<void()> done = std::move(onScrolled_);
        onScrolled_ = nullptr;
        if (done) {
            done();
        }
    });
}

void ChangingWindowScrollView::OnDisable() {
    ClearItems();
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
                // Left empty when the save has no entry, so the slot can tell an untouched
                // location from a saved one.
                model.locationData = *data;
            }
        }
        models.push_back(std::move(model));
    }
    ShowItems(std::move(models));
}

void ChangingWindowScrollView::UpdateViewsHolder(LocationViewsHolder& holder) {
    ChangingSlot* slot = holder.ChangingSlot();
    if (slot == nullptr || holder.itemIndex < 0 || holder.itemIndex >= Count()) {
        return;
    }
    const LocationModel& model = _data[static_cast<size_t>(holder.itemIndex)];
    slot->Create(model.location, model.locationData);
}

bool ChangingWindowScrollView::SmoothScrollTo(int32_t index, float seconds,
                                              std::function<void()> onDone, bool overrideRunning) {
    engine::RecyclingList* list = List();
    if (list == nullptr) {
        return false;
    }
    std::function<void()> previous = onScrolled_;
    // Stored before the scroll is asked for, in case it completes within the call. If the list
    // refuses, the callback of the scroll under way is put back, or that scroll would end without
    // telling its caller.
    onScrolled_ = std::move(onDone);
    if (!list->ScrollTo(index, seconds, overrideRunning)) {
        onScrolled_ = std::move(previous);
        return false;
    }
    return true;
}

bool ChangingWindowScrollView::IsScrolling() const {
    const engine::RecyclingList* list = List();
    return list != nullptr && list->isScrolling();
}

ChangingSlot* ChangingWindowScrollView::GetSlot(int32_t itemIndex) const {
    const LocationViewsHolder* holder = ShownHolder(itemIndex);
    return holder != nullptr ? holder->ChangingSlot() : nullptr;
}

}  // namespace game

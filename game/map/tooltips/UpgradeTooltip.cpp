/*
 * Runs an upgrade's bubble from its countdown to the collect tap. Create picks the sector or port
 * look and either shows the finished view at once or starts a timer under a fresh id; the tick and
 * end signals bring that id back and drive the label, the bar and the change of view. When the
 * timer ends, a port's bubble gives way to an upgrade-ready one, while a sector's stays as the
 * collect button. Create has to come first, as the later steps rely on the ids it stores.
 */
#include "game/map/tooltips/UpgradeTooltip.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/map/MapController.h"
#include "game/map/MapServices.h"
#include "game/map/tooltips/TooltipController.h"
#include "game/save/PlayerManager.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/ui/UIController.h"
#include "game/upgrade/UpgradeManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <random>

namespace game {
namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool visible) {
    if (engine::GameObject* g = go.Get()) {
        g->SetActive(visible);
    }
}

// Holds a 64-bit count of seconds at the int32 limits instead of letting it wrap: 3,000,000,000
// becomes 2,147,483,647.
int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

bool TutorialDone() {
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    return tutorial == nullptr || tutorial->IsAllCompleted();
}

}  // namespace

std::string UpgradeTooltip::NewGuid() {
    // Its own source, so a tooltip never shifts the game's seeded random numbers.
    static std::mt19937_64 source{std::random_device{}()};
    static uint64_t counter = 0;
    // Two 64-bit draws fill the 32 hex digits: high gives the first 8, 4 and 4, low the last 4 and
    // 12. The call count is mixed into low.
    const uint64_t high = source();
    const uint64_t low = source() ^ ++counter;
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", high >> 32, (high >> 16) & 0xFFFF,
                       high & 0xFFFF, low >> 48, low & 0xFFFFFFFFFFFFULL);
}

// With 30 of 120 seconds left the result is 0.75. The clamp covers a rest longer than the total
// (150 of 120 gives 0) and a rest below zero, which gives 1.
float UpgradeTooltip::Progress(int32_t rest, int32_t total) {
    if (total <= 0) {
        return 1.0f;
    }
    return std::clamp(1.0f - static_cast<float>(rest) / static_cast<float>(total), 0.0f, 1.0f);
}

void UpgradeTooltip::Create(const std::string& mapId, const std::string& sectorId,
                            bool endUpgradeTime, float startScale, bool isBuildingUpgrade,
                            const std::string& startTime, const std::string& endTime) {
    randomGuid = NewGuid();
    myMapId = mapId;
    mySectorId = sectorId;
    upgradeBuilding = isBuildingUpgrade;
    Place(TooltipData::TooltipType::Upgrade, startScale);
    Show(upgradeSectorObject, !isBuildingUpgrade);
    Show(upgradePortObject, isBuildingUpgrade);

    if (endUpgradeTime) {
        Show(upgradeInProgressImage, false);
        Show(progressBgObject, false);
        Show(upgradeFinishedImage, true);
        Show(upgradeFinishedProgressObject, true);
        MapServices::PlaySound("combo");
        // The view changes before the event goes out, so a listener that asks Finished() already
        // gets true.
        SetView(true);
        if (EventManager* events = GameManager::EventManager.Get()) {
            events->DispatchSectorUpgradeTimeFinish(mapId, sectorId);
        }
        return;
    }
    Show(upgradeInProgressImage, true);
    Show(progressBgObject, true);
    MapServices::PlaySound("promotion");
    SetView(false);
    totalTime = Clamp32(UpgradeManager::SecondsBetween(startTime, endTime));
    int32_t counter = 0;
    if (const PlayerManager* player = GameManager::PlayerManager.Get()) {
        if (const SectorData* data = player->GetSectorData(mapId, sectorId)) {
            counter = std::max(0, data->speedUpUpgradeCounter);
        }
    }
    // Each speed-up used takes the map's number of seconds off: 3600 left, 600 a step and a
    // counter of 2 leave 2400. totalTime stays whole, so the bar shows the speed-ups as progress.
    restTime = Clamp32(UpgradeManager::SecondsUntil(endTime) -
                       static_cast<int64_t>(UpgradeManager::SpeedUpSeconds(mapId)) * counter);
    UpdateTooltip();
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        // Both listeners are in place before the timer is added, so none of its signals can come
        // too early to be heard.
        timers_.push_back(
            timers->OnTimeEnd.Subscribe([this](const std::string& id) { OnTimeEnd(id); }));
        timers_.push_back(timers->OnTimeTick.Subscribe(
            [this](const std::string& id, int32_t seconds) { OnTimeTick(id, seconds); }));
        timers->AddTimeEvent(randomGuid, restTime);
    } else {
        GameManager::LogEmptySlot("TimeManager", "AddTimeEvent");
    }
}

void UpgradeTooltip::UpdateTooltip() {
    const float fill = Progress(restTime, totalTime);
    for (const auto* image : {&progressFillImage, &progressFillPortImage}) {
        if (engine::Image* i = image->Get()) {
            i->SetFillAmount(fill);
        }
    }
    const std::string time = Helper::FormatTime(restTime);
    for (const auto* text : {&timeText, &timePortText}) {
        if (engine::Text* t = text->Get()) {
            t->SetText(time);
        }
    }
    if (engine::Text* cost = upgradeCostText.Get()) {
        // The price goes by the rest that UpgradeManager reports; the label's own restTime stands
        // in only when there is no manager.
        const UpgradeManager* upgrades = GameManager::UpgradeManager.Get();
        const int32_t rest = upgrades != nullptr
                                 ? upgrades->GetRestUpgradeTime(GameManager::MapId, mySectorId)
                                 : restTime;
        cost->SetText(fmt::format("{}", Helper::GetUpgradeCost(rest)));
    }
}

void UpgradeTooltip::OnTimeTick(const std::string& id, int32_t seconds) {
    if (id != randomGuid) {
        return;
    }
    restTime = seconds;
    UpdateTooltip();
}

void UpgradeTooltip::StopListening() {
    timers_.clear();
}

void UpgradeTooltip::OnTimeEnd(const std::string& id) {
    if (id != randomGuid) {
        return;
    }
    // Listening stops first, so no later tick can touch the view.
    StopListening();
    if (upgradeBuilding) {
        if (TooltipController* tooltips = MapServices::Tooltips("AddUpgradeReadyTooltip")) {
            // The ids are copied because removing the tooltip may end this object, and its members
            // with it, before the second call needs them.
            const std::string map = myMapId;
            const std::string sector = mySectorId;
            tooltips->RemoveUpgradeTooltip(map, sector);
            tooltips->AddUpgradeReadyTooltip(map, sector);
        }
        return;
    }
    if (TutorialDone()) {
        MapServices::PlaySound("promotion");
    }
    SetView(true);
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->DispatchSectorUpgradeTimeFinish(myMapId, mySectorId);
    }
}

void UpgradeTooltip::SetView(bool finished) {
    finished_ = finished;
    Show(upgradeInProgressImage, !finished);
    Show(progressBgObject, !finished);
    Show(upgradeFinishedImage, finished);
    Show(upgradeFinishedProgressObject, finished);
    Show(upgradeSectorInProgressObject, !finished);
    Show(upgradeSectorFinishedObject, finished);
    Show(upgradePortInProgressObject, !finished);
    Show(upgradePortFinishedObject, finished);
    engine::Button* button = myButton.Get();
    if (button == nullptr) {
        return;
    }
    // One button does two jobs: it collects when finished and selects or deselects before that.
    // Each listener asks its Ref at the tap and does nothing if the Ref is empty.
    engine::Ref<UpgradeTooltip> self(this);
    if (finished) {
        button->SetListener([self] {
            if (UpgradeTooltip* t = self.Get()) {
                t->OnUpgradeTimeFinish();
            }
        });
    } else {
        button->SetListener([self] {
            if (UpgradeTooltip* t = self.Get()) {
                t->OnClick();
            }
        });
    }
}

void UpgradeTooltip::OnClick() {
    MapServices::PlaySound("tooltip_click");
    MapController* map = MapServices::Map("Select");
    MapSector* sector = Sector();
    if (map == nullptr || sector == nullptr) {
        return;
    }
    // A tap on the selected sector lets it go and opens nothing.
    if (sector->Selected()) {
        map->Deselect(false);
        return;
    }
    map->Select(sector->Selectable());
    if (!upgradeBuilding) {
        if (UIController* ui = MapServices::Ui("ShowSpeedUpUpgradeWindow")) {
            ui->ShowSpeedUpUpgradeWindow(mySectorId);
        }
    }
}

void UpgradeTooltip::OnUpgradeTimeFinish() {
    // The collect pays the level once; the tooltip goes with the finish.
    if (collected_) {
        return;
    }
    // Set before any call goes out, so a second tap during the event can't collect again. Nothing
    // sets it back: one tooltip object collects once.
    collected_ = true;
    MapServices::PlaySound("collect");
    GameManager::ShortTimeOfPrestigeAnimation = true;
    // The shared ids move to this sector before the event, so code that reads them from
    // GameManager agrees with the ids the event carries.
    GameManager::MapId = myMapId;
    GameManager::SectorId = mySectorId;
    if (MapController* map = MapServices::Map("Deselect")) {
        map->Deselect(false);
    }
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->DispatchSectorUpgradeFinish(myMapId, mySectorId, false);
    }
}

void UpgradeTooltip::OnDestroy() {
    SectorTooltip::OnDestroy();
    // The listeners hold a bare this, so they have to be dropped before the object goes.
    StopListening();
    // Nobody counts on a gone tooltip's timer.
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        timers->RemoveTimeEvent(randomGuid, false);
    }
}

}  // namespace game

/*
 * Runs the upgrades of map sectors: starting, speeding up and finishing them, and answering
 * questions about levels, steps and waiting times. The player's sector records hold the progress
 * and the content holds the level tables, so most answers combine the two. Changes go to the
 * record first and then out to events, tooltips and timers. A sector can also be upgraded in
 * building steps, where a saved index counts through the steps of the next level. Missing managers
 * or records give null, zero, false or empty results.
 */
#include "game/upgrade/UpgradeManager.h"

#include "engine/core/Log.h"
#include "game/content/ContentManager.h"
#include "game/core/Common.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/map/MapServices.h"
#include "game/map/tooltips/TooltipController.h"
#include "game/map/tooltips/UpgradeTooltip.h"
#include "game/save/PlayerManager.h"

#include <algorithm>
#include <limits>

namespace game {
namespace {

// Year 1 of the calendar: where an unreadable saved date lands.
constexpr int64_t kEarliestUnixSeconds = -62135596800LL;

// Holds the value at the 32-bit limits instead of letting it wrap: 3,000,000,000 becomes
// 2,147,483,647. An unreadable date lies far enough back to need this.
int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// An empty or unreadable date becomes the earliest one, so an end time of that kind counts as long
// past and nobody waits on it forever.
int64_t UnixSecondsOf(const std::string& text) {
    engine::CivilTime at;
    if (text.empty() || !Helper::TryParseDateTime(text, Common::Clock(), at)) {
        return kEarliestUnixSeconds;
    }
    return Common::DateTimeToUTCTimestamp(at);
}

// Searches by the level number stored in the entry, not by position, and returns the first match.
// The pointer leads into the sector's own list, so it must not be kept beyond a change to that
// list.
const SectorUpgrade* LevelEntry(const Sector* sector, int64_t level) {
    if (sector == nullptr) {
        return nullptr;
    }
    for (const SectorUpgrade& u : sector->upgrades) {
        if (u.level == level) {
            return &u;
        }
    }
    return nullptr;
}

// Gives null when there is no player manager, so callers have a single check to make.
const SectorData* Record(const std::string& mapId, const std::string& sectorId) {
    const PlayerManager* player = GameManager::PlayerManager.Get();
    return player != nullptr ? player->GetSectorData(mapId, sectorId) : nullptr;
}

}  // namespace

void UpgradeManager::Awake() {
    GameManager::Register(GameManager::UpgradeManager, this);
}

// With the end at 100 s and the clock at 98,500 ms, 1500 / 1000 gives 1. An end passed less than a
// second ago still gives 0, and older ones turn negative.
int64_t UpgradeManager::SecondsUntil(const std::string& dateText) {
    // Whole seconds, the fraction cut off towards zero.
    return (UnixSecondsOf(dateText) * 1000 - Common::Clock().NowUnixMs()) / 1000;
}

// Negative when the second date is the earlier one.
int64_t UpgradeManager::SecondsBetween(const std::string& fromText, const std::string& toText) {
    return UnixSecondsOf(toText) - UnixSecondsOf(fromText);
}

// Zero when the map has no such feature, which makes a speed-up cut nothing.
int32_t UpgradeManager::SpeedUpSeconds(const std::string& mapId) {
    const ContentManager* content = GameManager::ContentManager.Get();
    const AdditionalFeature* feature =
        content != nullptr ? content->GetAdditionalFeature(mapId) : nullptr;
    return feature != nullptr ? feature->gameParameters.speedUpUpgradeTimeInSeconds : 0;
}

// Starts a timed upgrade. The record is changed before the event goes out, so listeners already
// see the new state, and it is fetched after the event in case they changed it.
void UpgradeManager::StartUpgrade(const std::string& mapId, const std::string& sectorId) {
    PlayerManager* player = MapServices::Player("StartUpgradeSector");
    if (player == nullptr) {
        return;
    }
    player->StartUpgradeSector(mapId, sectorId);
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->DispatchSectorUpgradeBegin(mapId, sectorId);
    }
    const SectorData* data = player->GetSectorData(mapId, sectorId);
    // Without an end time there is no wait to display, so no tooltip is added.
    if (data == nullptr || data->endUpgradeTime.empty()) {
        return;
    }
    if (TooltipController* tooltips = MapServices::Tooltips("AddUpgradeTooltip")) {
        tooltips->AddUpgradeTooltip(mapId, sectorId, false, false, data->startUpgradeTime,
                                    data->endUpgradeTime);
    }
}

// Starts an upgrade that has no wait: the begin and finish events follow each other directly, in
// that order, and no tooltip is made. The events are sent even when there is no player manager.
void UpgradeManager::StartInstantUpgrade(const std::string& mapId, const std::string& sectorId) {
    GameManager::ShortTimeOfPrestigeAnimation = false;
    if (PlayerManager* player = MapServices::Player("StartUpgradeSector")) {
        player->StartUpgradeSector(mapId, sectorId);
    }
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->DispatchSectorUpgradeBegin(mapId, sectorId);
        events->DispatchSectorUpgradeFinish(mapId, sectorId, true);
    }
}

// The record is finished before listeners are told, so they read the new state, and the countdown
// bubble goes last.
void UpgradeManager::FinishUpgrade(const std::string& mapId, const std::string& sectorId) {
    if (PlayerManager* player = MapServices::Player("FinishUpgradeSector")) {
        player->FinishUpgradeSector(mapId, sectorId);
    }
    OnSectorUpgradeCompleted.Dispatch(mapId, sectorId);
    if (TooltipController* tooltips = MapServices::Tooltips("RemoveUpgradeTooltip")) {
        tooltips->RemoveUpgradeTooltip(mapId, sectorId);
    }
}

// The saved end time stays as it was, and speed-ups are subtracted when reading. With 3600 s to
// go, a speed-up of 600 s and a counter of 2, the rest is 2400. The result can be negative once
// the time is over.
int32_t UpgradeManager::GetRestUpgradeTime(const std::string& mapId,
                                           const std::string& sectorId) const {
    const SectorData* data = Record(mapId, sectorId);
    if (data == nullptr || data->endUpgradeTime.empty()) {
        return 0;
    }
    // Multiplied in 64 bits so that a large counter cannot overflow, and a negative counter counts
    // as zero.
    const int64_t cut =
        static_cast<int64_t>(SpeedUpSeconds(mapId)) * std::max(0, data->speedUpUpgradeCounter);
    return Clamp32(SecondsUntil(data->endUpgradeTime) - cut);
}

// Applies a speed-up in two places: the saved counter, which GetRestUpgradeTime reads, and the
// timer now running. The counter is changed even if there is no tooltip or timer to adjust.
void UpgradeManager::ModifyRestUpgradeTime(const std::string& mapId, const std::string& sectorId) {
    if (PlayerManager* player = MapServices::Player("ModifySpeedUpUpgradeCounter")) {
        player->ModifySpeedUpUpgradeCounter(mapId, sectorId);
    }
    TooltipController* tooltips = MapServices::Tooltips("GetAllUpgradeTooltips");
    TimeManager* timers = GameManager::TimeManager.Get();
    if (tooltips == nullptr || timers == nullptr) {
        return;
    }
    // The tooltip of this sector: another sector's running upgrade keeps its time.
    UpgradeTooltip* tooltip = tooltips->GetUpgradeTooltip(sectorId);
    // Timers are filed under the tooltip's id, and a negative answer means none is running under
    // it.
    if (tooltip == nullptr || timers->Exist(tooltip->RandomGuid()) < 0) {
        return;
    }
    // A timer with 900 s left and a speed-up of 600 s restarts with 300. A speed-up longer than
    // the time left gives a negative number, which is passed on as it is.
    const int64_t seconds =
        static_cast<int64_t>(timers->GetSeconds(tooltip->RandomGuid())) - SpeedUpSeconds(mapId);
    // The old timer has to go first because the new one uses the same id.
    timers->RemoveTimeEvent(tooltip->RandomGuid(), false);
    timers->AddTimeEvent(tooltip->RandomGuid(), Clamp32(seconds));
}

// Looks at whether an end time is stored, not at the clock. An upgrade whose time has run out
// still counts as in progress until the record drops its end time.
bool UpgradeManager::IsUpgradeInProgress(const std::string& mapId,
                                         const std::string& sectorId) const {
    const SectorData* data = Record(mapId, sectorId);
    return data != nullptr && !data->endUpgradeTime.empty();
}

// A sector at level 2 gets the entry numbered 3. The level is widened before the addition so that
// the largest 32-bit value does not overflow. Null means there is no record or no further entry.
const SectorUpgrade* UpgradeManager::GetNextUpgradeLevelData(const std::string& mapId,
                                                             const std::string& sectorId) const {
    const SectorData* data = Record(mapId, sectorId);
    if (data == nullptr) {
        return nullptr;
    }
    return LevelEntry(MapServices::ContentSector(mapId, sectorId),
                      static_cast<int64_t>(data->upgradeLevel) + 1);
}

const SectorUpgrade* UpgradeManager::GetCurrentUpgradeLevelData(const std::string& mapId,
                                                                const std::string& sectorId) const {
    const SectorData* data = Record(mapId, sectorId);
    if (data == nullptr) {
        return nullptr;
    }
    return LevelEntry(MapServices::ContentSector(mapId, sectorId), data->upgradeLevel);
}

// A sector at its last level has no next entry and gives an empty list, the same as an unknown
// sector.
std::vector<SectorUpgradeResource> UpgradeManager::GetNextUpgradeLevelResources(
    const std::string& mapId, const std::string& sectorId) const {
    const SectorUpgrade* next = GetNextUpgradeLevelData(mapId, sectorId);
    return next != nullptr ? next->GetResources() : std::vector<SectorUpgradeResource>{};
}

std::vector<SectorUpgradeReward> UpgradeManager::GetNextUpgradeLevelRewards(
    const std::string& mapId, const std::string& sectorId) const {
    const SectorUpgrade* next = GetNextUpgradeLevelData(mapId, sectorId);
    return next != nullptr ? next->GetRewards() : std::vector<SectorUpgradeReward>{};
}

std::vector<SectorUpgradeReward> UpgradeManager::GetCurrentUpgradeLevelRewards(
    const std::string& mapId, const std::string& sectorId) const {
    const SectorUpgrade* current = GetCurrentUpgradeLevelData(mapId, sectorId);
    return current != nullptr ? current->GetRewards() : std::vector<SectorUpgradeReward>{};
}

// Compares with the number of entries, which fits levels numbered from zero without gaps. With
// four entries, level 2 has a next one because 3 < 4, and level 3 has none.
bool UpgradeManager::HasNextUpgradeLevel(const std::string& mapId,
                                         const std::string& sectorId) const {
    const SectorData* data = Record(mapId, sectorId);
    const Sector* sector = MapServices::ContentSector(mapId, sectorId);
    return data != nullptr && sector != nullptr &&
           static_cast<int64_t>(data->upgradeLevel) + 1 <
               static_cast<int64_t>(sector->upgrades.size());
}

// Zero stands both for a sector at level zero and for one without a record, so callers that must
// tell them apart need another check.
int32_t UpgradeManager::GetCurrentUpgradeLevel(const std::string& mapId,
                                               const std::string& sectorId) const {
    const SectorData* data = Record(mapId, sectorId);
    return data != nullptr ? data->upgradeLevel : 0;
}

// Simple arithmetic with no look at the content, so it returns a number even past the last level.
// A sector without a record gives 1.
int32_t UpgradeManager::GetNextUpgradeLevel(const std::string& mapId,
                                            const std::string& sectorId) const {
    return Clamp32(static_cast<int64_t>(GetCurrentUpgradeLevel(mapId, sectorId)) + 1);
}

// Returns a copy, so callers may change it without touching the content.
std::vector<SectorUpgrade> UpgradeManager::GetSectorUpgradesData(
    const std::string& mapId, const std::string& sectorId) const {
    const Sector* sector = MapServices::ContentSector(mapId, sectorId);
    return sector != nullptr ? sector->upgrades : std::vector<SectorUpgrade>{};
}

bool UpgradeManager::IsBuildingUpgrade(const std::string& mapId,
                                       const std::string& sectorId) const {
    const Sector* sector = MapServices::ContentSector(mapId, sectorId);
    return sector != nullptr && sector->isBuildingUpgrade;
}

// Drops rows that have no action, no dialog and no reward, and keeps the rest in order. The saved
// step index refers to positions in this shortened list, so anything indexing by step must come
// through here.
std::vector<SectorBuildingUpgrade> UpgradeManager::StepsOf(const SectorUpgrade& level) {
    std::vector<SectorBuildingUpgrade> steps;
    for (const SectorBuildingUpgrade& step : level.buildingUpgrade) {
        // The content pads every level to its full row count with empty rows.
        const bool empty = step.actionId.empty() && step.dialogId.empty() &&
                           step.reward.type == Config::Resources::NONE;
        if (!empty) {
            steps.push_back(step);
        }
    }
    return steps;
}

// Zero when no wait is stored, and negative once a stored wait has passed.
int32_t UpgradeManager::GetRestBuildingWaitTime(const std::string& mapId,
                                                const std::string& sectorId) const {
    const SectorData* data = Record(mapId, sectorId);
    if (data == nullptr || !data->buildingUpgrade || data->buildingUpgrade->endUpgradeTime.empty()) {
        return 0;
    }
    return Clamp32(SecondsUntil(data->buildingUpgrade->endUpgradeTime));
}

// Unlike IsUpgradeInProgress, this compares with the clock. Fractions are cut off, so with half a
// second left it already answers false.
bool UpgradeManager::IsBuildingUpgradeInProgress(const std::string& mapId,
                                                 const std::string& sectorId) const {
    const SectorData* data = Record(mapId, sectorId);
    if (data == nullptr || !data->buildingUpgrade) {
        return false;
    }
    // An empty end reads as long past.
    return SecondsUntil(data->buildingUpgrade->endUpgradeTime) > 0;
}

// The index of the step that is due, counted from zero. Without a building record the first step
// is due.
int32_t UpgradeManager::GetCurrentBuildingUpgradeLevel(const std::string& mapId,
                                                       const std::string& sectorId) const {
    const SectorData* data = Record(mapId, sectorId);
    return data != nullptr && data->buildingUpgrade ? data->buildingUpgrade->buildingUpgradeLevel
                                                    : 0;
}

// A sector that has not begun its building steps is taken to be at the dialog.
BuildingUpgradeState UpgradeManager::GetCurrentBuildingUpgradeState(
    const std::string& mapId, const std::string& sectorId) const {
    const SectorData* data = Record(mapId, sectorId);
    return data != nullptr && data->buildingUpgrade ? data->buildingUpgrade->state
                                                    : BuildingUpgradeState::DIALOG;
}

std::vector<SectorBuildingUpgrade> UpgradeManager::GetNextUpgradeLevelBuildingData(
    const std::string& mapId, const std::string& sectorId) const {
    const SectorUpgrade* next = GetNextUpgradeLevelData(mapId, sectorId);
    return next != nullptr ? StepsOf(*next) : std::vector<SectorBuildingUpgrade>{};
}

int32_t UpgradeManager::GetBuildingSectorUpgradeCount(const std::string& mapId,
                                                      const std::string& sectorId) const {
    return static_cast<int32_t>(GetNextUpgradeLevelBuildingData(mapId, sectorId).size());
}

// True when the step now due is the last one of the next level. With three steps, index 2 gives
// true and index 1 false. A level without steps is not reported as finished.
bool UpgradeManager::IsSectorBuildingUpgradeFinished(const std::string& mapId,
                                                     const std::string& sectorId) const {
    if (!IsBuildingUpgrade(mapId, sectorId)) {
        return false;
    }
    const int64_t count = GetBuildingSectorUpgradeCount(mapId, sectorId);
    const int64_t due = GetCurrentBuildingUpgradeLevel(mapId, sectorId);
    // A saved index past the last step (an edited save) counts as the last step,
    // so the level still rises instead of paying a step that does not exist.
    return count > 0 && due + 1 >= count;
}

// Asks about the level already reached, where IsSectorBuildingUpgradeFinished asks about the next
// one. The match is exact: with three steps, index 2 alone gives true.
bool UpgradeManager::IsCurrentSectorBuildingUpgradeFinished(const std::string& mapId,
                                                            const std::string& sectorId) const {
    if (sectorId.empty()) {
        return false;
    }
    const SectorUpgrade* current = GetCurrentUpgradeLevelData(mapId, sectorId);
    if (current == nullptr) {
        return false;
    }
    const int64_t count = static_cast<int64_t>(StepsOf(*current).size());
    return count == static_cast<int64_t>(GetCurrentBuildingUpgradeLevel(mapId, sectorId)) + 1;
}

// Pays the reward of the step that is due, moves the index on and replaces the sector's bubbles. A
// locked sector or an index outside the next level's steps is logged and pays nothing.
void UpgradeManager::StartBuildingUpgrade(const std::string& mapId, const std::string& sectorId) {
    PlayerManager* player = MapServices::Player("AddResource");
    SectorData* data = player != nullptr ? player->GetSectorData(mapId, sectorId) : nullptr;
    if (data == nullptr) {
        engine::Log::Error("StartBuildingUpgrade {}: sector is locked", sectorId);
        return;
    }
    // The first step of a sector finds no building record yet, so an empty one is made before the
    // index is read.
    if (!data->buildingUpgrade) {
        data->buildingUpgrade = BuildingUpgrade{};
    }
    const std::vector<SectorBuildingUpgrade> steps =
        GetNextUpgradeLevelBuildingData(mapId, sectorId);
    const int32_t due = data->buildingUpgrade->buildingUpgradeLevel;
    // The negative check comes first, since the cast would turn a negative index into a huge one.
    if (due < 0 || static_cast<size_t>(due) >= steps.size()) {
        engine::Log::Error("StartBuildingUpgrade {}: no step {} at the next level", sectorId, due);
        return;
    }
    const SectorUpgradeReward reward = steps[static_cast<size_t>(due)].reward;
    if (reward.type != Config::Resources::NONE) {
        player->AddResource(reward.type, reward.value, sectorId, true, true, false);
    }
    // The payment's listeners may change the records; take this one again.
    data = player->GetSectorData(mapId, sectorId);
    if (data == nullptr || !data->buildingUpgrade) {
        return;
    }
    // Uses the index read before the payment, so the step that was paid is the one counted.
    data->buildingUpgrade->buildingUpgradeLevel = due + 1;
    TooltipController* tooltips = MapServices::Tooltips("AddUpgradeTooltip");
    if (tooltips == nullptr) {
        return;
    }
    // The old bubbles are removed before the new one is added, because the same sector would
    // otherwise keep the ready mark beside its countdown.
    tooltips->RemoveUpgradeReadyTooltip(mapId, sectorId);
    // A bubble left from an earlier wait would keep its old times.
    tooltips->RemoveUpgradeTooltip(mapId, sectorId);
    tooltips->AddUpgradeTooltip(mapId, sectorId, false, true,
                                data->buildingUpgrade->startUpgradeTime,
                                data->buildingUpgrade->endUpgradeTime);
    tooltips->RemoveVideoTooltip(mapId, sectorId);
}

// Removes the countdown bubble and changes no saved data, since StartBuildingUpgrade has already
// moved the step index on.
void UpgradeManager::FinishBuildingUpgrade(const std::string& mapId,
                                           const std::string& sectorId) {
    if (TooltipController* tooltips = MapServices::Tooltips("RemoveUpgradeTooltip")) {
        tooltips->RemoveUpgradeTooltip(mapId, sectorId);
    }
}

}  // namespace game

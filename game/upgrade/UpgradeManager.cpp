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

int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int64_t UnixSecondsOf(const std::string& text) {
    engine::CivilTime at;
    if (text.empty() || !Helper::TryParseDateTime(text, Common::Clock(), at)) {
        return kEarliestUnixSeconds;
    }
    return Common::DateTimeToUTCTimestamp(at);
}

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

const SectorData* Record(const std::string& mapId, const std::string& sectorId) {
    const PlayerManager* player = GameManager::PlayerManager.Get();
    return player != nullptr ? player->GetSectorData(mapId, sectorId) : nullptr;
}

}  // namespace

void UpgradeManager::Awake() {
    GameManager::Register(GameManager::UpgradeManager, this);
}

int64_t UpgradeManager::SecondsUntil(const std::string& dateText) {
    // Whole seconds, the fraction cut off towards zero.
    return (UnixSecondsOf(dateText) * 1000 - Common::Clock().NowUnixMs()) / 1000;
}

int64_t UpgradeManager::SecondsBetween(const std::string& fromText, const std::string& toText) {
    return UnixSecondsOf(toText) - UnixSecondsOf(fromText);
}

int32_t UpgradeManager::SpeedUpSeconds(const std::string& mapId) {
    const ContentManager* content = GameManager::ContentManager.Get();
    const AdditionalFeature* feature =
        content != nullptr ? content->GetAdditionalFeature(mapId) : nullptr;
    return feature != nullptr ? feature->gameParameters.speedUpUpgradeTimeInSeconds : 0;
}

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
    if (data == nullptr || data->endUpgradeTime.empty()) {
        return;
    }
    if (TooltipController* tooltips = MapServices::Tooltips("AddUpgradeTooltip")) {
        tooltips->AddUpgradeTooltip(mapId, sectorId, false, false, data->startUpgradeTime,
                                    data->endUpgradeTime);
    }
}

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

void UpgradeManager::FinishUpgrade(const std::string& mapId, const std::string& sectorId) {
    if (PlayerManager* player = MapServices::Player("FinishUpgradeSector")) {
        player->FinishUpgradeSector(mapId, sectorId);
    }
    OnSectorUpgradeCompleted.Dispatch(mapId, sectorId);
    if (TooltipController* tooltips = MapServices::Tooltips("RemoveUpgradeTooltip")) {
        tooltips->RemoveUpgradeTooltip(mapId, sectorId);
    }
}

int32_t UpgradeManager::GetRestUpgradeTime(const std::string& mapId,
                                           const std::string& sectorId) const {
    const SectorData* data = Record(mapId, sectorId);
    if (data == nullptr || data->endUpgradeTime.empty()) {
        return 0;
    }
    const int64_t cut =
        static_cast<int64_t>(SpeedUpSeconds(mapId)) * std::max(0, data->speedUpUpgradeCounter);
    return Clamp32(SecondsUntil(data->endUpgradeTime) - cut);
}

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
    if (tooltip == nullptr || timers->Exist(tooltip->RandomGuid()) < 0) {
        return;
    }
    const int64_t seconds =
        static_cast<int64_t>(timers->GetSeconds(tooltip->RandomGuid())) - SpeedUpSeconds(mapId);
    timers->RemoveTimeEvent(tooltip->RandomGuid(), false);
    timers->AddTimeEvent(tooltip->RandomGuid(), Clamp32(seconds));
}

bool UpgradeManager::IsUpgradeInProgress(const std::string& mapId,
                                         const std::string& sectorId) const {
    const SectorData* data = Record(mapId, sectorId);
    return data != nullptr && !data->endUpgradeTime.empty();
}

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

bool UpgradeManager::HasNextUpgradeLevel(const std::string& mapId,
                                         const std::string& sectorId) const {
    const SectorData* data = Record(mapId, sectorId);
    const Sector* sector = MapServices::ContentSector(mapId, sectorId);
    return data != nullptr && sector != nullptr &&
           static_cast<int64_t>(data->upgradeLevel) + 1 <
               static_cast<int64_t>(sector->upgrades.size());
}

int32_t UpgradeManager::GetCurrentUpgradeLevel(const std::string& mapId,
                                               const std::string& sectorId) const {
    const SectorData* data = Record(mapId, sectorId);
    return data != nullptr ? data->upgradeLevel : 0;
}

int32_t UpgradeManager::GetNextUpgradeLevel(const std::string& mapId,
                                            const std::string& sectorId) const {
    return Clamp32(static_cast<int64_t>(GetCurrentUpgradeLevel(mapId, sectorId)) + 1);
}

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

}  // namespace game

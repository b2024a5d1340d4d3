#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "game/content/records/SectorRecords.h"
#include "game/save/records/MapRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// The rules of the sectors' level ladders over the save and the content: the
// timed upgrade (start, instant, finish), its rest time less the seconds cut
// by watched ads, and the level queries the map, its windows and the shop read.
class UpgradeManager final : public engine::Component {
public:
    // A timed or instant upgrade was finished (map id, sector id).
    engine::Signal<const std::string&, const std::string&> OnSectorUpgradeCompleted;

    void StartUpgrade(const std::string& mapId, const std::string& sectorId);
    // Begins and finishes at once; the map pays the level.
    void StartInstantUpgrade(const std::string& mapId, const std::string& sectorId);
    void FinishUpgrade(const std::string& mapId, const std::string& sectorId);
    // Whole seconds to the saved end, less the seconds of the ads watched for
    // this upgrade; 0 while none runs, negative once it is over.
    int32_t GetRestUpgradeTime(const std::string& mapId, const std::string& sectorId) const;
    // One more watched ad; that sector's running tooltip counts down from its
    // new rest at once.
    void ModifyRestUpgradeTime(const std::string& mapId, const std::string& sectorId);
    bool IsUpgradeInProgress(const std::string& mapId, const std::string& sectorId) const;

    // The level entries by their `level` field; null without a record or entry.
    const SectorUpgrade* GetNextUpgradeLevelData(const std::string& mapId,
                                                 const std::string& sectorId) const;
    const SectorUpgrade* GetCurrentUpgradeLevelData(const std::string& mapId,
                                                    const std::string& sectorId) const;
    // The level's rows without the empty ones.
    std::vector<SectorUpgradeResource> GetNextUpgradeLevelResources(
        const std::string& mapId, const std::string& sectorId) const;
    std::vector<SectorUpgradeReward> GetNextUpgradeLevelRewards(const std::string& mapId,
                                                                const std::string& sectorId) const;
    std::vector<SectorUpgradeReward> GetCurrentUpgradeLevelRewards(
        const std::string& mapId, const std::string& sectorId) const;
    bool HasNextUpgradeLevel(const std::string& mapId, const std::string& sectorId) const;
    // The saved level (0 for a sector without a record), and one more.
    int32_t GetCurrentUpgradeLevel(const std::string& mapId, const std::string& sectorId) const;
    int32_t GetNextUpgradeLevel(const std::string& mapId, const std::string& sectorId) const;
    // Empty for a sector the content does not know.
    std::vector<SectorUpgrade> GetSectorUpgradesData(const std::string& mapId,
                                                     const std::string& sectorId) const;
    bool IsBuildingUpgrade(const std::string& mapId, const std::string& sectorId) const;

    // Building sectors: each level is reached through the steps of its record.
    // Whole seconds to the end of the step's wait: 0 without a record or a
    // wait, negative once it is over.
    int32_t GetRestBuildingWaitTime(const std::string& mapId, const std::string& sectorId) const;
    bool IsBuildingUpgradeInProgress(const std::string& mapId, const std::string& sectorId) const;
    // The index of the step due among the next level's steps.
    int32_t GetCurrentBuildingUpgradeLevel(const std::string& mapId,
                                           const std::string& sectorId) const;
    BuildingUpgradeState GetCurrentBuildingUpgradeState(const std::string& mapId,
                                                        const std::string& sectorId) const;
    // The next level's steps without the empty rows of the content.
    std::vector<SectorBuildingUpgrade> GetNextUpgradeLevelBuildingData(
        const std::string& mapId, const std::string& sectorId) const;
    int32_t GetBuildingSectorUpgradeCount(const std::string& mapId,
                                          const std::string& sectorId) const;
    // The step due is the next level's last: its ad raises the level.
    bool IsSectorBuildingUpgradeFinished(const std::string& mapId,
                                         const std::string& sectorId) const;
    // The same over the current level's steps; false without a sector id.
    bool IsCurrentSectorBuildingUpgradeFinished(const std::string& mapId,
                                                const std::string& sectorId) const;
    // Pays the due step's reward and moves on to the next step; the map shows the wait.
    void StartBuildingUpgrade(const std::string& mapId, const std::string& sectorId);
    // The map's "building_" timer ended: its wait bubble goes.
    void FinishBuildingUpgrade(const std::string& mapId, const std::string& sectorId);
    // The steps of a level record without the empty rows.
    static std::vector<SectorBuildingUpgrade> StepsOf(const SectorUpgrade& level);

    // Whole seconds from now to a saved local date text; an unreadable text
    // counts as long past.
    static int64_t SecondsUntil(const std::string& dateText);
    // Whole seconds between two saved local date texts.
    static int64_t SecondsBetween(const std::string& fromText, const std::string& toText);
    // Seconds one watched ad takes off an upgrade.
    static int32_t SpeedUpSeconds(const std::string& mapId);

protected:
    void Awake() override;
};

}  // namespace game

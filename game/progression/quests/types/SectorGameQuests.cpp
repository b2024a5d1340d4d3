/*
 * Follows sector unlocks and upgrades for four quest types. The quests for one named sector first
 * read the map's present state, so work done before the quest began completes them at once, and
 * they subscribe only if something is still to be done. The quests for a number of sectors skip
 * that look and add one per event to the progress they hold, so earlier unlocks and upgrades do
 * not count.
 */
#include "game/core/EventManager.h"
#include "game/progression/quests/QuestDestinations.h"
#include "game/progression/quests/types/QuestSources.h"
#include "game/progression/quests/types/QuestTypes.h"
#include "game/save/PlayerManager.h"
#include "game/ui/WindowHelpers.h"
#include "game/upgrade/UpgradeManager.h"

namespace game {

using questsources::Slot;

namespace {

// A missing player manager reads as locked, so no quest completes on an unknown state.
bool SectorUnlocked(const std::string& sectorId) {
    const PlayerManager* player =
        Slot(GameManager::PlayerManager, "PlayerManager", "IsSectorUnlocked");
    return player != nullptr && player->IsSectorUnlocked(GameManager::MapId, sectorId);
}

// Level 0 stands in when the upgrade manager is missing.
int32_t UpgradeLevel(const std::string& sectorId) {
    const UpgradeManager* upgrades =
        Slot(GameManager::UpgradeManager, "UpgradeManager", "GetCurrentUpgradeLevel");
    return upgrades != nullptr ? upgrades->GetCurrentUpgradeLevel(GameManager::MapId, sectorId) : 0;
}

void ClickAndClose() {
    WindowHelpers::PlaySound("button_click");
    QuestDestinations::CloseQuestWindow();
}

}  // namespace

void UpgradeSectorGameQuest::Initialize() {
    if (IsComplete()) {
        return;
    }
    const std::string& sectorId = Requirement().Id;
    // Both conditions are needed, and a level beyond the target also counts. Progress 1 is the
    // full amount here, because Total is 1 and Value is the level to reach, not a count.
    if (SectorUnlocked(sectorId) && UpgradeLevel(sectorId) >= Requirement().Value) {
        SetProgress(1);
        return;
    }
    // The map stores the new level before it raises this event.
    if (UpgradeManager* upgrades =
            Slot(GameManager::UpgradeManager, "UpgradeManager", "OnSectorUpgradeCompleted")) {
        subscription = upgrades->OnSectorUpgradeCompleted.Subscribe(
            [this](const std::string&, const std::string& sector) {
                // For a target level of 3, the event for level 2 is ignored and the one for level
                // 3 sets the progress.
                if (sector == Requirement().Id && UpgradeLevel(sector) == Requirement().Value) {
                    SetProgress(1);
                }
            });
    }
}

void UpgradeSectorGameQuest::Show() {
    const std::string& sectorId = Requirement().Id;
    const UpgradeManager* upgrades = GameManager::UpgradeManager.Get();
    // The flag passed to FlyToSector is true only for an unlocked sector with no upgrade running.
    // The manager is read with Get, not Slot, so an empty slot leaves no debug line and counts as
    // no upgrade running.
    const bool building =
        upgrades != nullptr && upgrades->IsUpgradeInProgress(GameManager::MapId, sectorId);
    QuestDestinations::FlyToSector(sectorId, SectorUnlocked(sectorId) && !building, true);
}

void UnlockSectorGameQuest::Initialize() {
    if (IsComplete()) {
        return;
    }
    // A sector opened earlier is taken from the state here, not waited for.
    if (SectorUnlocked(Requirement().Id)) {
        SetProgress(1);
        return;
    }
    if (EventManager* events =
            Slot(GameManager::EventManager, "EventManager", "OnSectorUnlocked")) {
        subscription = events->OnSectorUnlocked.Subscribe(
            [this](const std::string&, const std::string& sector) {
                if (sector == Requirement().Id) {
                    SetProgress(1);
                }
            });
    }
}

void UnlockSectorGameQuest::Show() {
    QuestDestinations::FlyToSector(Requirement().Id, false, true);
}

void UpgradeSectorsGameQuest::Initialize() {
    if (IsComplete()) {
        return;
    }
    if (EventManager* events =
            Slot(GameManager::EventManager, "EventManager", "OnUpgradeSectorFinish")) {
        // Neither the sector nor its level is looked at, so two upgrades of one sector count as
        // two.
        subscription = events->OnUpgradeSectorFinish.Subscribe(
            [this](const std::string&, const std::string&, bool) { SetProgress(Progress() + 1); });
    }
}

void UpgradeSectorsGameQuest::Show() {
    ClickAndClose();
}

void UnlockSectorsGameQuest::Initialize() {
    if (IsComplete()) {
        return;
    }
    if (EventManager* events =
            Slot(GameManager::EventManager, "EventManager", "OnSectorUnlocked")) {
        subscription = events->OnSectorUnlocked.Subscribe(
            [this](const std::string&, const std::string&) { SetProgress(Progress() + 1); });
    }
}

void UnlockSectorsGameQuest::Show() {
    ClickAndClose();
}

}  // namespace game

#pragma once

#include <string>

namespace game {

// Where a quest's show button takes the player: the map's fly-to and the
// windows on the map, each reached through its slot.
class QuestDestinations {
public:
    // Fly-to request, the quest window removed first.
    static void FlyToSector(const std::string& sectorId, bool upgradeWindow, bool unlockWindow);
    static void FlyToLocation(const std::string& sectorId, const std::string& locationId,
                              bool unlockWindow);
    // The window on top (the quest window).
    static void CloseQuestWindow();
    static void SuperPlay();
    static void MainShopTools();
    static void Collection(const std::string& collectionId);
    static void CollectionWindow();
    // The in-game shop on its hangar or statues tab, scrolled to `index` when
    // it is 0 or more.
    static void Hangar(int index);
    static void MapDecorations(int index);
    static void Books();
    static void DailyVideos();
};

}  // namespace game

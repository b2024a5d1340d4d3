/*
 * Checks which locations open to the player and when an opening is shown in a window. Both tests
 * boot the game to the map from the same save, change the player's resources, inventory or watched
 * scenes, and ask the map controller again. Requirements are first tested directly with hand-made
 * rows; the announcement is then tested through UnlockNewLocations and the drop events that follow
 * it. Each test destroys the game before it resets the statics, and the data folder is declared
 * first so that it outlives the game.
 */
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/drops/DropController.h"
#include "game/map/prestige/NewLocationInfoWindow.h"
#include "game/save/PlayerManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowsCreator.h"
#include "tests/game/map/MapHarness.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace maptest;
using R = Config::Resources;

// Amounts are minimums: with 12 prestige a row asking 12 holds and one asking 13 does not, and a
// row asking 0 letters still holds once a letter is found. An empty list holds. With two rows both
// must hold, so 10 prestige is not enough until the letter is there too.
TEST(LocationUnlockTest, EachRowHoldsByThePlayersOwnState) {
    testsupport::TempDir data;
    auto game = BootToMap(data.path(), "map_progress.json");  // 12 prestige
    struct Row {
        std::vector<UnlockLocationRequirement> rows;
        bool before;  // nothing found, nothing watched
        bool after;   // the letter found, the railway story watched
    };
    const Row table[] = {
        {{}, true, true},
        {{{R::PRESTIGE, 12, "", ""}}, true, true},
        {{{R::PRESTIGE, 13, "", ""}}, false, false},
        {{{R::SPECIAL_ITEM, 1, "old_letter", ""}}, false, true},
        {{{R::SPECIAL_ITEM, 0, "old_letter", ""}}, true, true},
        {{{R::SPECIAL_ITEM, 2, "old_letter", ""}}, false, false},
        {{{R::CUTSCENE, 1, "", "railway_tower_2"}}, false, true},
        {{{R::CUTSCENE, 1, "", "clock_rotate"}}, false, true},  // a minigame played
        {{{R::CUTSCENE, 0, "", "railway_tower_2"}}, true, true},
        {{{R::PRESTIGE, 10, "", ""}, {R::SPECIAL_ITEM, 1, "old_letter", ""}}, false, true},
    };
    // Runs the same rows against both states, so rows that must not change are checked twice, such
    // as the one asking 2 letters when one is found.
    auto check = [&](bool after) {
        for (size_t i = 0; i < std::size(table); ++i) {
            EXPECT_EQ(MapController::RequirementsHold("orvo", "sector_46", "railway_tower_2",
                                                      table[i].rows),
                      after ? table[i].after : table[i].before)
                << "row " << i << (after ? " after" : " before");
        }
    };
    check(false);
    PlayerManager* player = GameManager::PlayerManager.Get();
    player->Inventory().AddToInventory("orvo", "sector_46", "railway_tower_2", "old_letter");
    player->AddWatchedCutscene("railway_tower_2");
    player->AddPlayedMiniGame("clock_rotate");
    check(true);
    game.reset();
    ResetStatics();
}

TEST(LocationUnlockTest, AnUnlockIsAnnouncedWhenThePrestigeDropLandsAndOnlyThen) {
    testsupport::TempDir data;
    auto game = BootToMap(data.path(), "map_progress.json");
    PlayerManager* player = GameManager::PlayerManager.Get();
    EventManager* events = GameManager::EventManager.Get();
    DropController* drops = Map()->dropController.Get();
    ASSERT_NE(drops, nullptr);
    auto announced = [] {
        return GameManager::UIController->IsWindowStacked(WindowType::NewLocationInfoWindow);
    };
    auto announcedId = [] {
        return GameManager::UIController->windowsCreator->NewLocationInfoWindow()->locationId;
    };

    // 35 prestige free "henrys_house" and, in the market, "market_square" (25).
    player->AddResource(R::PRESTIGE, 23);
    // The save's 12 plus 23 make 35, which meets the higher of the two limits exactly. Nothing
    // opens a window yet, because a location freed by prestige waits for a drop to land.
    Map()->UnlockNewLocations();
    ASSERT_TRUE(player->IsLocationUnlocked("orvo", "sector_46", "henrys_house"));
    ASSERT_TRUE(player->IsLocationUnlocked("orvo", "sector_9", "market_square"));
    EXPECT_TRUE(player->GetLocationData("orvo", "sector_46", "henrys_house")->showAnimation);
    EXPECT_EQ(player->GetSectorData("orvo", "sector_46")->lastPlayedLocationId, "henrys_house");
    // Two locations opened in one call but the drop controller holds one of them, so the events
    // below name the market's ids.
    EXPECT_EQ(drops->LocationId(), "market_square");
    EXPECT_FALSE(announced());
    // The next drop is coins: the wait ends without an announcement.
    events->DispatchOnDropCompleted("sector_9", "market_square", R::MAIN_CURRENCY);
    events->DispatchOnDropCompleted("sector_9", "market_square", R::PRESTIGE);
    EXPECT_FALSE(announced());

    player->UnlockSector("orvo", "sector_31");
    player->AddResource(R::PRESTIGE, 15);  // "fair_swap" asks 50
    Map()->UnlockNewLocations();
    ASSERT_TRUE(player->IsLocationUnlocked("orvo", "sector_31", "fair_swap"));
    EXPECT_FALSE(announced());
    // The ids come from the controller itself, so the event matches the location it is waiting on.
    events->DispatchOnDropCompleted(drops->SectorId(), drops->LocationId(), R::PRESTIGE);
    EXPECT_TRUE(announced());
    EXPECT_EQ(announcedId(), "fair_swap");

    // A location freed by a found special object is announced at once.
    player->Inventory().AddToInventory("orvo", "sector_46", "lucys_trunk", "old_letter");
    EXPECT_EQ(player->UnlockLocationRequirements(), "specialitem");
    Map()->UnlockNewLocations();
    EXPECT_TRUE(player->IsLocationUnlocked("orvo", "sector_46", "railway_tower_2"));
    // The window for "fair_swap" was never closed, so a stacked window would prove nothing here;
    // the changed id does.
    EXPECT_EQ(announcedId(), "railway_tower_2");
    EXPECT_EQ(player->UnlockLocationRequirements(), "");
    game.reset();
    ResetStatics();
}

}  // namespace
}  // namespace game

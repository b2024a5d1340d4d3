/*
 * Boots a town map, opens the settings window, calls Show on a quest made from a record, lets four
 * seconds of game time pass and compares the names of the windows left on the stack. A stack that
 * still starts with SettingsWindow means the goal's window opened above it; an empty or one-window
 * stack means the settings window was closed on the way. The first test runs its whole table in
 * one booted game, so every pass resets the stack and the map selection first. The second covers a
 * quest that names no location, where more than one outcome is right.
 */
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "tests/game/progression/quests/QuestsWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Where each quest type's show button takes the player on the booted map
// fixture, the settings window standing in for the quest window on top.
namespace game {
namespace {

using namespace queststest;

WindowManager& Windows() {
    return *GameManager::WindowManager;
}

// Names come from the game object behind each window, so a window that is not a component is left
// out. The order is oldest first: a window opened over the settings window comes second.
std::vector<std::string> StackNames() {
    std::vector<std::string> names;
    for (IWindow* w : Windows().Windows()) {
        if (auto* c = dynamic_cast<engine::Component*>(w)) {
            names.push_back(c->gameObject()->name());
        }
    }
    return names;
}

TEST(QuestShow, EachTypeTakesThePlayerToWhereItsGoalIsMet) {
    testsupport::TempDir dir;
    auto game = BootAt(dir.path());
    struct Row {
        const char* what;
        Quest record;
        // The window stack once the flight and its delays are over; empty: none left.
        std::vector<std::string> stack;
        // The sector the map then names as current, when the window concerns one.
        const char* sector;
    };
    Quest prestige = Record(QT::GET_RESOURCES, {}, 10, R::PRESTIGE);
    // The book kind is not among the arguments given to Record, so it is set on a named record
    // before the table copies it.
    Quest book = Record(QT::OPEN_BOOK, {}, 1);
    book.Requirement.Book = LootBoxType::NORMAL_BOX;
    const std::vector<Row> table = {
        {"upgrade an unlocked sector: its upgrade window",
         Record(QT::UPGRADE_SECTOR, "sector_9", 2),
         {"SectorUpgradeWindow"},
         "sector_9"},
        {"upgrade a locked sector: its unlock window",
         Record(QT::UPGRADE_SECTOR, "sector_3", 1),
         {"SectorUnlockWindow"},
         "sector_3"},
        {"unlock a sector",
         Record(QT::UNLOCK_SECTOR, "sector_3"),
         {"SectorUnlockWindow"},
         "sector_3"},
        {"gain coins: the tools tab",
         Record(QT::GET_RESOURCES, {}, 10, R::MAIN_CURRENCY),
         {"SettingsWindow", "ExternalShopWindow"},
         nullptr},
        {"reach wood: the tools tab",
         Record(QT::REACH_GENERAL_RESOURCES, {}, 10, R::WOOD),
         {"SettingsWindow", "ExternalShopWindow"},
         nullptr},
        {"gain prestige: back to the map", prestige, {}, nullptr},
        {"play a location: its list",
         Record(QT::PLAY_LOCATION, "lucys_trunk", 2),
         {"ChangingWindow"},
         "sector_46"},
        {"a location's stars: its list",
         Record(QT::GET_HO_SCENE_STARS, "lucys_trunk", 5),
         {"ChangingWindow"},
         "sector_46"},
        {"claim a collection",
         Record(QT::COLLECT_COLLECTION, "collection_sea"),
         {"SettingsWindow", "CollectionsWindow"},
         nullptr},
        {"claim collections",
         Record(QT::COLLECT_COLLECTIONS, {}, 2),
         {"SettingsWindow", "CollectionsWindow"},
         nullptr},
        {"buy a flying object: the hangar",
         Record(QT::BUY_FLYING_OBJECT, "zeppelin"),
         {"SettingsWindow", "InternalShopWindow"},
         nullptr},
        {"own flying objects: the hangar",
         Record(QT::ACQUIRE_FLYING_OBJECTS, {}, 4),
         {"SettingsWindow", "InternalShopWindow"},
         nullptr},
        {"buy a decoration: the statues",
         Record(QT::BUY_MAP_DECORATION, "statue_sailor"),
         {"SettingsWindow", "InternalShopWindow"},
         nullptr},
        {"books: the books window", book, {"SettingsWindow", "LootBoxWindow"}, nullptr},
        {"finish upgrades: back to the map", Record(QT::UPGRADE_SECTORS, {}, 2), {}, nullptr},
        {"unlock sectors: back to the map", Record(QT::UNLOCK_SECTORS, {}, 2), {}, nullptr},
        {"videos: the daily window's video tab, the window closed",
         Record(QT::WATCH_VIDEO, {}, 1),
         {"DailyWindow"},
         nullptr},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        // Without this reset a window or selected sector from the row before would still be there
        // and could be taken for this row's result.
        Windows().Clear();
        GameManager::MapController->Deselect(true);
        game->StepSeconds(0.5);
        GameManager::UIController->ShowSettingsWindow();
        game->StepFrames(2);
        const std::shared_ptr<GameQuest> quest = Make(row.record);
        quest->Initialize();
        quest->Show();
        game->StepSeconds(4);
        EXPECT_EQ(StackNames(), row.stack);
        // Rows without a sector skip the check, since SectorId may still hold what an earlier row
        // selected.
        if (row.sector != nullptr) {
            EXPECT_EQ(GameManager::SectorId, row.sector);
        }
        // Ends the quest's subscriptions before the next row changes the same game.
        quest->Clear();
    }
}

TEST(QuestShow, StarsQuestsFlyToTheSuggestedLocation) {
    testsupport::TempDir dir;
    auto game = BootAt(dir.path());
    Windows().Clear();
    GameManager::MapController->Deselect(true);
    GameManager::UIController->ShowSettingsWindow();
    game->StepFrames(2);
    const std::shared_ptr<GameQuest> quest = Make(Record(QT::GET_STARS, {}, 5));
    // Show is called without Initialize, so finding a location must not depend on the quest having
    // been activated.
    quest->Show();
    game->StepSeconds(4);
    const std::vector<std::string> stack = StackNames();
    // Stops the test before stack[0] is read from an empty list, and also fails if the settings
    // window is still underneath.
    ASSERT_EQ(stack.size(), 1u);
    // A suggested location inside a locked sector cannot be listed, so the unlock window is
    // accepted as well as the location list.
    EXPECT_TRUE(stack[0] == "ChangingWindow" || stack[0] == "SectorUnlockWindow") << stack[0];
}

}  // namespace
}  // namespace game

/*
 * Checks which rows the internal shop builds for each tab and when it builds them again. The tests
 * change player or content records directly, behind the window, and then look at whether a tap, a
 * new show or a direct call picks the change up. Those records belong to the running game, so a
 * test that goes on afterwards puts them back first. Each test gets a fresh game, which keeps such
 * changes from leaking into the next.
 */
#include "tests/game/shop/ui/InternalShopHarness.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace shoptest;

class InternalShopWindowTest : public ::testing::Test {
protected:
    void SetUp() override { game = BootToMap(data.path(), kProgress); }
    void TearDown() override {
        // The game is destroyed before the statics it runs on are reset.
        game.reset();
        ResetStatics();
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(InternalShopWindowTest, TheTabsSwitchTheRowsAndTheSameTabTwiceChangesNothing) {
    InternalShopWindow* window = OpenShop(*game, Category::SECTORS);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Stacked(WindowType::None) || window->gameObject()->activeSelf());
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Rows()[0].SlotType, MultiShopModel::Type::SECTORS);

    TapUi(*game, window->Tab(Category::STATUES));
    game->StepSeconds(0.5);
    EXPECT_EQ(window->CurrentTab(), Category::STATUES);
    ASSERT_EQ(Rows().size(), 2u);
    // The founder stands ahead of the sailor by the statues' order in the content, which a later
    // test reverses.
    EXPECT_EQ(Rows()[0].StatueData.Data.Id, "statue_founder");
    EXPECT_EQ(Rows()[1].StatueData.Data.Id, "statue_sailor");
}

}  // namespace
}  // namespace game

namespace game {
namespace {

using namespace shoptest;

// Boots from the same progress as the fixture above, with a new directory and game for each test.
class InternalShopTabsTest : public ::testing::Test {
protected:
    void SetUp() override { game = BootToMap(data.path(), kProgress); }
    void TearDown() override {
        game.reset();
        ResetStatics();
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(InternalShopTabsTest, TheSameTabTwiceKeepsItsRowsAndReShowingRebuilds) {
    InternalShopWindow* window = OpenShop(*game, Category::STATUES);
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Rows()[0].StatueData.Data.Id, "statue_founder");
    // The statue order changes behind the shop's back: only a rebuild shows it.
    ContentStatue("statue_founder").Order = 5;
    TapUi(*game, window->Tab(Category::STATUES));
    game->StepSeconds(0.5);
    // With an order of 5 the founder would now come second, so finding it first shows that the old
    // rows were kept.
    EXPECT_EQ(Rows()[0].StatueData.Data.Id, "statue_founder");
    EXPECT_EQ(window->PreviousTab(), Category::STATUES);

    window->Close();
    game->StepFrames(2);
    EXPECT_FALSE(window->gameObject()->activeSelf());
    OpenShop(*game, Category::STATUES);
    ASSERT_EQ(Rows().size(), 2u);
    // Closing and showing again rebuilt the rows, and the changed order puts the sailor first.
    EXPECT_EQ(Rows()[0].StatueData.Data.Id, "statue_sailor");

    // The hangar lists the objects for sale, without the daily and event ones.
    TapUi(*game, window->Tab(Category::FLYING_OBJECTS));
    game->StepSeconds(0.5);
    EXPECT_EQ(window->CurrentTab(), Category::FLYING_OBJECTS);
    ASSERT_EQ(Rows().size(), 3u);
    EXPECT_EQ(Rows().front().SlotType, MultiShopModel::Type::FLYING_OBJECTS);
    EXPECT_EQ(Rows().front().FlyingObjectData.Data.id, "kite_red");
    EXPECT_TRUE(window->flyingObjectsCounter->activeSelf());
    TapUi(*game, window->Tab(Category::SECTORS));
    game->StepSeconds(0.5);
    // The counter belongs to the hangar tab, so it disappears with the switch to the sectors.
    EXPECT_FALSE(window->flyingObjectsCounter->activeSelf());
    EXPECT_EQ(Rows().front().SlotType, MultiShopModel::Type::SECTORS);
}

TEST_F(InternalShopTabsTest, AShowCallWhileTheShopIsOnTopSwitchesItsTab) {
    InternalShopWindow* window = OpenShop(*game, Category::SECTORS);
    // The statue window is this same shop at its statues tab, so the call moves the open window
    // instead of adding one.
    GameManager::UIController->ShowMapDecorationWindow();
    game->StepSeconds(0.5);
    EXPECT_EQ(window->CurrentTab(), Category::STATUES);
    EXPECT_EQ(Rows().front().SlotType, MultiShopModel::Type::STATUES);
    EXPECT_EQ(GameManager::WindowManager->Windows().size(), 1u);
    // The map cameras are off while the shop covers the map, on again after.
    EXPECT_FALSE(Map()->mapCamera->MainCamera()->enabled());
    window->Close();
    game->StepFrames(2);
    EXPECT_TRUE(Map()->mapCamera->MainCamera()->enabled());
}

// Which unlocked sectors get a row: the table of the reasons a sector has none.
TEST_F(InternalShopTabsTest, SectorRowsLeaveOutRunningBuildingAndFinishedSectorsAndDuplicates) {
    // A reference to the player's own list: the edits below change the live state.
    std::vector<SectorData>& owned = Player()->GetAllUnlockedSectors("orvo");
    auto sectorsOf = [] {
        std::vector<std::string> ids;
        for (const MultiShopModel& row : ShopWindow()->CreateSectorsItems()) {
            ids.push_back(row.SectorData.NoUpgradeAvailable ? "<none>" : row.SectorData.SectorId);
        }
        return ids;
    };
    using Ids = std::vector<std::string>;
    EXPECT_EQ(sectorsOf(), (Ids{"sector_46", "sector_9"}));

    {
        ShopLog lines;
        // A second copy of the first sector, sector_46. The rows stay the same and the duplicate
        // is logged once.
        owned.push_back(owned.front());
        EXPECT_EQ(sectorsOf(), (Ids{"sector_46", "sector_9"}));
        EXPECT_EQ(lines.Count("Duplicated sector_46 in player state!"), 1);
        // Removes the copy, so the next cases start from the original two sectors.
        owned.pop_back();
    }
    // One reason at a time: the flag alone drops sector_9, and it is cleared before the next case.
    ContentSectorRecord("sector_9").isBuildingUpgrade = true;
    EXPECT_EQ(sectorsOf(), (Ids{"sector_46"}));
    ContentSectorRecord("sector_9").isBuildingUpgrade = false;

    // A running upgrade hides the sector as well. It is finished afterwards so that no timer
    // carries over.
    Upgrades()->StartUpgrade("orvo", "sector_9");
    EXPECT_EQ(sectorsOf(), (Ids{"sector_46"}));
    Upgrades()->FinishUpgrade("orvo", "sector_9");

    for (SectorData& s : owned) {
        // Puts each sector at its last level, the index of its last upgrade: with three upgrades
        // that is 3 - 1 = 2. The end time is cleared so that the sector counts as finished, not as
        // running.
        s.upgradeLevel = static_cast<int32_t>(ContentSectorRecord(s.sectorId).upgrades.size()) - 1;
        s.endUpgradeTime.clear();
    }
    // With nothing left to upgrade the builder returns one placeholder row, not an empty list.
    EXPECT_EQ(sectorsOf(), (Ids{"<none>"}));
    OpenShop(*game, Category::SECTORS);
    SectorShopSlot* empty = SectorRow(0);
    ASSERT_NE(empty, nullptr);
    // The placeholder uses the ordinary sector slot, with its "no upgrade" state shown and its
    // "ready" state hidden.
    EXPECT_TRUE(Shown(empty->_noUpgradeAvailableState.Get()->GetComponent<engine::RectTransform>()));
    EXPECT_FALSE(empty->_readyToUpgradeState->activeSelf());
}

}  // namespace
}  // namespace game

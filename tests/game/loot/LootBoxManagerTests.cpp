/*
 * Boots a whole game for each test and drives its loot manager directly, through AddBox for a rise
 * at a location and BuyLootBox for a plain grant. Results are read back from the manager, its
 * count event, the save on disk and the analytics log. All of these share one temporary folder, so
 * a test can drop the game, boot a second one on the same folder and find what the first one kept.
 */
#include "game/loot/LootBoxManager.h"
#include "game/save/PlayerManager.h"
#include "tests/game/map/LaunchHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// Loot books through the real start-up: the mastery ladder of a location, the
// common grant, and the counts and levels the save keeps.
namespace game {
namespace {

using namespace launchtest;
using B = LootBoxType;

class LootBoxManagerTest : public ::testing::Test {
protected:
    void SetUp() override { game = maptest::BootToMap(data.path(), "map_progress.json"); }
    void TearDown() override {
        game.reset();
        ResetStatics();
    }
    // Looks the manager up on each call, so a test that boots a second game reaches the new
    // manager and not a reference into the old one.
    LootBoxManager& Books() { return *GameManager::LootBoxManager.Get(); }
    int FiveStarReports() const {
        auto events = LoggedEvents(data.path(), "engine_analytics");
        return static_cast<int>(std::count(events.begin(), events.end(), "five_stars"));
    }

    // Declared before the game so that, with members destroyed in reverse order, the folder
    // outlives a game that still uses it.
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(LootBoxManagerTest, ALocationGivesFourNormalBooksThenOneSpecialThenNone) {
    ASSERT_NE(GameManager::LootBoxManager.Get(), nullptr);
    std::vector<std::pair<B, int32_t>> changes;
    // The subscription is declared after the vector its callback writes to, so it is destroyed
    // first.
    engine::Subscription watch = Books().OnLootBoxCountChange.Subscribe(
        [&](B type, int32_t count) { changes.emplace_back(type, count); });

    EXPECT_EQ(Books().AddBox("lucys_trunk"), B::NORMAL_BOX);
    // A fresh game's first book makes both kinds' entries.
    LootBoxElementData first = Books().SaveData();
    ASSERT_EQ(first.LootBoxItems.size(), 2u);
    EXPECT_EQ(first.LootBoxItems[0].type, B::SPECIAL_BOX);
    EXPECT_EQ(first.LootBoxItems[0].count, 0);
    EXPECT_EQ(first.LootBoxItems[1].count, 1);

    const std::vector<B> ladder = {B::NORMAL_BOX,  B::NORMAL_BOX, B::NORMAL_BOX,
                                   B::SPECIAL_BOX, B::NONE,       B::NONE};
    // Levels after rises two to seven. The rise that gives the special book goes from 4 straight
    // to 6, and later rises still add one although they give no book.
    const std::vector<int32_t> levels = {2, 3, 4, 6, 7, 8};
    for (size_t i = 0; i < ladder.size(); ++i) {
        EXPECT_EQ(Books().AddBox("lucys_trunk"), ladder[i]) << "rise " << i + 2;
        EXPECT_EQ(Books().GetMasteryLevel("lucys_trunk"), levels[i]) << "rise " << i + 2;
    }
    EXPECT_EQ(Books().GetCount(B::NORMAL_BOX), 4);
    EXPECT_EQ(Books().GetCount(B::SPECIAL_BOX), 1);
    EXPECT_EQ(FiveStarReports(), 1);
    // Seven rises leave five entries, because a rise that returns NONE changes no count and must
    // not notify.
    EXPECT_EQ(changes, (std::vector<std::pair<B, int32_t>>{{B::NORMAL_BOX, 1},
                                                           {B::NORMAL_BOX, 2},
                                                           {B::NORMAL_BOX, 3},
                                                           {B::NORMAL_BOX, 4},
                                                           {B::SPECIAL_BOX, 1}}));
    // Another location climbs its own ladder.
    EXPECT_EQ(Books().AddBox("greenhouse"), B::NORMAL_BOX);
    EXPECT_EQ(Books().GetMasteryLevel("greenhouse"), 1);
    EXPECT_EQ(Books().GetCount(B::NONE), 0);
}

TEST_F(LootBoxManagerTest, AGrantIsSavedBeforeItsListenersHearTheNewTotal) {
    Books().BuyLootBox(B::SPECIAL_BOX, 2);
    // Both start at -1, a total no grant here can produce, so a callback that never ran fails the
    // checks below. Subscribing after the first grant means only the total 2 + 3 = 5 is heard.
    int32_t heard = -1;
    int32_t savedWhenHeard = -1;
    engine::Subscription watch = Books().OnLootBoxCountChange.Subscribe([&](B type, int32_t count) {
        EXPECT_EQ(type, B::SPECIAL_BOX);
        heard = count;
        SaveData saved = ReadSave(data.path());
        for (const LootBoxItem& item : saved.LootBoxElementData->LootBoxItems) {
            if (item.type == B::SPECIAL_BOX) {
                savedWhenHeard = item.count;
            }
        }
    });
    Books().BuyLootBox(B::SPECIAL_BOX, 3);
    EXPECT_EQ(heard, 5);
    EXPECT_EQ(savedWhenHeard, 5);
}

TEST_F(LootBoxManagerTest, CountsAndMasteryComeBackAfterARestart) {
    Books().AddBox("lucys_trunk");
    Books().AddBox("lucys_trunk");
    Books().AddBox("summer_fair");
    Books().BuyLootBox(B::SPECIAL_BOX, 2);
    // The first game must be gone before the statics are cleared and the next boot reads the same
    // folder.
    game.reset();
    ResetStatics();
    // Consent was given in the first run: the map comes without the popup.
    game = Boot(LANTERNHALL_DEFAULT_CONTENT_URL, data.path());
    ASSERT_TRUE(RunToMap(*game));
    // Two rises at one location and one at another add up to three normal books, while each
    // location keeps its own level.
    EXPECT_EQ(Books().GetCount(B::NORMAL_BOX), 3);
    EXPECT_EQ(Books().GetCount(B::SPECIAL_BOX), 2);
    EXPECT_EQ(Books().GetMasteryLevel("lucys_trunk"), 2);
    EXPECT_EQ(Books().GetMasteryLevel("summer_fair"), 1);
    EXPECT_EQ(Books().GetMasteryLevel("greenhouse"), 0);
    // The next rise goes on from the saved level.
    EXPECT_EQ(Books().AddBox("lucys_trunk"), B::NORMAL_BOX);
    EXPECT_EQ(Books().GetMasteryLevel("lucys_trunk"), 3);
}

}  // namespace
}  // namespace game

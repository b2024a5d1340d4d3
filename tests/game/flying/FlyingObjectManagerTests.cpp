/*
 * Checks the bookkeeping behind flying objects: what a build costs to finish, what a purchase
 * records, how builds and reward dates survive a save and restart, what unlocks an object and
 * which flight path is free. Apart from the cost table, each test works on the manager of a booted
 * game and needs no bundle, since nothing is drawn over the map. The restart tests save, shut the
 * game down and boot it again on the same directory with a later clock.
 */
#include "tests/game/flying/FlyingHarness.h"

#include "game/core/Common.h"
#include "game/core/Helper.h"

namespace game {
namespace {

using namespace flyingtest;

TEST(FlyingObjectBuildCost, RoundsHalvesToEvenAndNeverFallsBelowOne) {
    struct Case {
        float factor;
        int32_t seconds;
        int32_t cost;
    };
    // The raw products are 1.5, 2.5, 0.5, 3.5, 0 and 6. Halves go to the even neighbour, so 1.5
    // and 2.5 both give 2 and 3.5 gives 4; 0.5 rounds to 0 and is lifted to 1.
    for (const Case& c : {Case{0.25f, 6, 2}, Case{0.25f, 10, 2}, Case{0.25f, 2, 1},
                          Case{0.25f, 14, 4}, Case{0.0f, 600, 1}, Case{0.01f, 600, 6}}) {
        EXPECT_EQ(FlyingObjectShopSlot::ComputeBuildingCost(c.factor, c.seconds), c.cost)
            << c.factor << " x " << c.seconds;
    }
}

using FlyingObjectManagerTest = FlyingTest;

// A second purchase leaves the record, the subscribers and the object count alone, yet still sends
// its analytics report, hence two reports for one event heard.
TEST_F(FlyingObjectManagerTest, BuyingAnOwnedObjectOnlyReportsIt) {
    int heard = 0;
    engine::Subscription bought =
        Flying()->OnBuyFlyingObject.Subscribe([&](const std::string&) { ++heard; });
    Flying()->BuyFlyingObject("kite_red");
    // A copy, so that the later comparison is against the record as it was after the first
    // purchase.
    const FlyingObjectData first = *Record("kite_red");
    EXPECT_TRUE(first.isNew);
    EXPECT_FALSE(first.endBuildingTime.empty());
    EXPECT_GE(GameManager::TimeManager->Exist("kite_red"), 0);
    EXPECT_TRUE(GameManager::TimeManager->IsLasting("kite_red"));

    // Time has to pass here: a second purchase that rewrote the dates within the same second could
    // go unnoticed.
    game->StepSeconds(2.0);
    Flying()->BuyFlyingObject("kite_red");
    EXPECT_EQ(*Record("kite_red"), first);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(Flying()->GetFlyingObjectDatas().size(), 1u);
    for (const char* service : {"engine_analytics", "app_analytics"}) {
        EXPECT_EQ(Count(Reports(data.path(), service), "flying_object_bought:kite_red"), 2)
            << service;
    }
}

TEST_F(FlyingObjectManagerTest, ADailyObjectIsBuiltAtOnceWithoutATimer) {
    Flying()->BuyFlyingObject("kite_daily");
    EXPECT_EQ(Record("kite_daily")->endBuildingTime, Record("kite_daily")->boughtTime);
    // Exist gives a negative number when no timer has that name.
    EXPECT_LT(GameManager::TimeManager->Exist("kite_daily"), 0);
    EXPECT_TRUE(Flying()->CheckIfFlyingObjectIsUnlocked("kite_daily"));
}

TEST_F(FlyingObjectManagerTest, ABuildThatEndsWhileTheGameIsClosedFinishesOnTheNextStart) {
    Flying()->BuyFlyingObject("kite_red");
    Player()->SaveData();
    // The build takes 600 seconds, so 700 seconds later it is over.
    const int64_t later = game->wallClock().NowUnixMs() + 700 * 1000;
    // Without this reset the assignment below would boot the second game while the first is still
    // alive.
    game.reset();
    game = RebootAt(data.path(), later);
    ASSERT_NE(Record("kite_red"), nullptr);
    EXPECT_TRUE(Record("kite_red")->endBuildingTime.empty());
    EXPECT_EQ(Flying()->GetLastBuiltObjectId(), "kite_red");
    EXPECT_TRUE(Flying()->ReadyToDeploy("kite_red"));
    EXPECT_LT(GameManager::TimeManager->Exist("kite_red"), 0);
    // Saved during the load, with the rest of the save intact.
    const FlyingObjectData* saved = SavedRecord(data.path(), "kite_red");
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->endBuildingTime.empty());
    EXPECT_TRUE(ReadSave(data.path()).mapDecorationData.has_value());
}

TEST_F(FlyingObjectManagerTest, ABuildStillRunningAtTheNextStartKeepsItsRestTime) {
    Flying()->BuyFlyingObject("kite_red");
    Player()->SaveData();
    const int64_t later = game->wallClock().NowUnixMs() + 100 * 1000;
    game.reset();
    game = RebootAt(data.path(), later);
    const int32_t left = GameManager::TimeManager->GetSeconds("kite_red");
    // 600 seconds of building less the 100 away leaves 500; the lower bound allows for time spent
    // booting.
    EXPECT_GE(left, 490);
    EXPECT_LE(left, 500);
    EXPECT_TRUE(Flying()->GetLastBuiltObjectId().empty());
}

TEST_F(FlyingObjectManagerTest, LoadingResetsANextRewardDateOfALaterYear) {
    FlyingObjectContainerData saved;
    FlyingObjectData far;
    far.id = "kite_red";
    far.boughtTime = Helper::NowDateTimeText();
    far.nextRewardTime = "01.01.2999 10:00:00";
    // Copied from the other record, so the two differ just in id and reward date.
    FlyingObjectData near = far;
    near.id = "balloon_gold";
    near.nextRewardTime = Helper::ToDateTimeText(
        Common::UTCNowTimestamp() + 3600, Common::Clock());
    saved.objects = {far, near};
    saved.lastBuiltObjectId = "balloon_gold";
    Flying()->LoadData(saved);
    const int64_t now = Common::UTCNowTimestamp();
    const int64_t reset =
        Common::DateTimeToUTCTimestamp(Helper::ParseDateTime(Record("kite_red")->nextRewardTime));
    // The year 2999 is replaced by the present moment, with a second's tolerance for the clock
    // moving on. The date one hour ahead below keeps its exact text.
    EXPECT_LE(std::abs(reset - now), 1);
    EXPECT_EQ(Record("balloon_gold")->nextRewardTime, near.nextRewardTime);
    EXPECT_EQ(Flying()->GetLastBuiltObjectId(), "balloon_gold");
    // Written back as it stands, the last-built id left out.
    FlyingObjectContainerData out = Flying()->ConvertToSaveData();
    ASSERT_EQ(out.objects.size(), 2u);
    EXPECT_EQ(out.objects[0].id, "kite_red");
    EXPECT_TRUE(out.lastBuiltObjectId.empty());
}

TEST_F(FlyingObjectManagerTest, StarsUnlockAnObjectAgainstTheMapsStars) {
    FlyingObject& zeppelin = ContentObject("zeppelin");
    // The 15 is a placeholder replaced two lines down; what matters here is the STARS type.
    zeppelin.unlockRequirements[0] = {15, R::STARS};
    const int32_t stars = Player()->GetAllStars("orvo");
    zeppelin.unlockRequirements[0].value = stars + 1;
    EXPECT_FALSE(Flying()->CheckIfFlyingObjectIsUnlocked("zeppelin"));
    // Exactly the required number is enough: the bound is inclusive.
    zeppelin.unlockRequirements[0].value = stars;
    EXPECT_TRUE(Flying()->CheckIfFlyingObjectIsUnlocked("zeppelin"));
    // Other rows compare what the player holds.
    zeppelin.unlockRequirements[1] = {Have(R::WOOD) + 1, R::WOOD};
    EXPECT_FALSE(Flying()->CheckIfFlyingObjectIsUnlocked("zeppelin"));
}

TEST_F(FlyingObjectManagerTest, PathsAreHandedOutInOrderUntilAllAreTaken) {
    ASSERT_EQ(ContentFlying().maxObjectsOnMap, 2);
    EXPECT_EQ(Flying()->GetAvailablePath(), 0);
    Flying()->BuyFlyingObject("kite_red");
    Flying()->PlaceFlyingObjectOnMap("kite_red", 0);
    EXPECT_EQ(Flying()->GetAvailablePath(), 1);
    // Takes a path without any object on it, the way a pending deploy holds one.
    Flying()->OccupyPath(1);
    EXPECT_EQ(Flying()->GetAvailablePath(), -1);
    Flying()->RemoveFlyingObjectFromMap("kite_red");
    // The lowest free path is given out, so 0 comes back while 1 stays taken. The object keeps its
    // record, with path -1 for being stored.
    EXPECT_EQ(Flying()->GetAvailablePath(), 0);
    EXPECT_EQ(Record("kite_red")->path, -1);
}

}  // namespace
}  // namespace game

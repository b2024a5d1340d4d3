/*
 * Follows flying objects over the map: the reward tooltip and its timer, the flight along a path,
 * the end of a game event, leaving the map, and the content each object needs. The map fixture
 * loads the bundle up front, after which PutOnMap can put an object in the air. From there the
 * tests act through the tooltip or the map object itself, then compare the controller, the
 * manager's record, the named reward timer and the save, which have to agree.
 */
#include "tests/game/flying/FlyingHarness.h"

#include "engine/core/Transform.h"
#include "game/content/AssetManager.h"
#include "game/content/ResourceLoader.h"
#include "game/map/MapServices.h"
#include "game/map/MapWorld.h"

namespace game {
namespace {

using namespace flyingtest;

// Loads the bundle for each test, since PutOnMap needs it.
class FlyingObjectMapTest : public FlyingTest {
protected:
    void SetUp() override {
        FlyingTest::SetUp();
        ASSERT_TRUE(LoadBundle(*game));
    }
};

TEST_F(FlyingObjectMapTest, ANewObjectPaysAtOnceAndThenWaitsItsRewardTime) {
    PutOnMap("kite_red");
    MapFlyingObject* kite = Controller()->GetMapFlyingObject("kite_red");
    ASSERT_NE(kite, nullptr);
    EXPECT_EQ(kite->gameObject()->name(), "FO_kite_red");
    EXPECT_EQ(kite->gameObject()->layer(), MapWorld::FLYING_OBJECTS_LAYER);
    EXPECT_TRUE(HasTooltip(Kind::Reward, "kite_red"));
    EXPECT_FALSE(HasTooltip(Kind::WaitForReward, "kite_red"));
    EXPECT_FALSE(Record("kite_red")->isNew);
    // The placement's timer runs the whole reward time, the saved date is a second away.
    const int32_t rewardTime = ContentObject("kite_red").rewardTime;
    EXPECT_EQ(GameManager::TimeManager->GetSeconds("kite_red_reward"), rewardTime);

    // An early first collect leaves that timer running.
    game->StepSeconds(3.0);
    const int32_t main = Have(R::MAIN_CURRENCY);
    const int32_t wood = Have(R::WOOD);
    auto* reward = dynamic_cast<FlyingObjectTooltip*>(
        GameManager::TooltipController->GetFlyingObjectTooltip(Kind::Reward, "kite_red"));
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->gameObject()->name(), "FlyingObjectTooltip_kite_red");
    reward->OnClick();
    // Lets the frames run in which one tooltip gives way to the other.
    game->StepFrames(2);
    EXPECT_EQ(Have(R::MAIN_CURRENCY), main + 40);
    EXPECT_EQ(Have(R::WOOD), wood + 2);
    EXPECT_FALSE(HasTooltip(Kind::Reward, "kite_red"));
    EXPECT_TRUE(HasTooltip(Kind::WaitForReward, "kite_red"));
    const int32_t left = GameManager::TimeManager->GetSeconds("kite_red_reward");
    // The window sits around the three seconds stepped. A collect that restarted the timer would
    // show nearly the full reward time and break the upper bound.
    EXPECT_GE(left, rewardTime - 5);
    EXPECT_LE(left, rewardTime - 2);
    EXPECT_FALSE(Flying()->HasFlyingObjectReward("kite_red"));
    // Paid and saved.
    const FlyingObjectData* saved = SavedRecord(data.path(), "kite_red");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->path, 0);
    EXPECT_FALSE(saved->nextRewardTime.empty());
}

// The reward is offered again because the saved date, a second after placement, has passed by the
// restart, however much the timer still had to run.
TEST_F(FlyingObjectMapTest, AReloadBeforeTheFirstCollectStillOffersTheReward) {
    PutOnMap("kite_red");
    Player()->SaveData();
    // Five seconds is enough to pass that date.
    const int64_t later = game->wallClock().NowUnixMs() + 5000;
    game.reset();
    game = RebootAt(data.path(), later);
    EXPECT_TRUE(Flying()->HasFlyingObjectReward("kite_red"));
    // The map brings it back after its bundle loaded.
    ASSERT_TRUE(game->RunUntil([] { return Controller()->GetMapFlyingObject("kite_red") != nullptr; },
                               600));
    EXPECT_TRUE(HasTooltip(Kind::Reward, "kite_red"));
    // Path 0 is taken again from the save, so the next free one is 1.
    EXPECT_EQ(Flying()->GetAvailablePath(), 1);
    EXPECT_FALSE(GameManager::AssetBundleManager->IsFlyingObjectsAssetBundleLoaded());
}

TEST_F(FlyingObjectMapTest, ANewObjectsTimerEndingOverItsRewardLeavesOneRewardTooltip) {
    // Set before the placement, which starts its timer from this value.
    ContentObject("kite_red").rewardTime = 2;
    PutOnMap("kite_red");
    ASSERT_TRUE(HasTooltip(Kind::Reward, "kite_red"));
    // The two-second timer ends while the first reward is still uncollected. Its end must not
    // stack a second reward tooltip on the one already there.
    game->StepSeconds(3.5);
    EXPECT_LT(GameManager::TimeManager->Exist("kite_red_reward"), 0);
    EXPECT_EQ(CountTooltips<FlyingObjectTooltip>("kite_red"), 1);
    EXPECT_EQ(CountTooltips<FlyingObjectWaitForRewardTooltip>("kite_red"), 0);
}

TEST_F(FlyingObjectMapTest, AThreePointPathIsFlownInALoop) {
    PutOnMap("kite_red");
    MapFlyingObject* kite = Controller()->GetMapFlyingObject("kite_red");
    ASSERT_NE(kite, nullptr);
    // A copy, so the speed-up stays out of the controller's own parameters.
    FlyingObjectParams fast = *Controller()->GetFlyingObjectParams("kite_red");
    fast.velocity = 2000.0f;
    const std::vector<engine::Vec3> points = {{0, 0, 0}, {200, 0, 0}, {100, 150, 0}};
    kite->Run(fast, points, false);
    const int32_t start = kite->CurrentPointIndex();
    // Seven entries are the starting point and two full rounds of three. Starting at 1 they read
    // 1, 2, 0, 1, 2, 0, 1.
    ASSERT_TRUE(game->RunUntil([&] { return kite->ReachedPoints().size() >= 7; }, 1200));
    const std::vector<int32_t>& reached = kite->ReachedPoints();
    // Compared with the index read after Run, as the flight may start at any point of the path.
    EXPECT_EQ(reached.front(), start);
    for (size_t i = 1; i < reached.size(); ++i) {
        EXPECT_EQ(reached[i], (reached[i - 1] + 1) % 3) << i;
    }
    // Smaller higher up the map.
    EXPECT_GT(kite->ComputeScale(-1024.0f), kite->ComputeScale(1024.0f));
    EXPECT_FLOAT_EQ(kite->ComputeScale(-1024.0f), fast.mainScale);
    // The scale falls from the full mainScale at the bottom by the share maxScalePercent at the
    // top: a share of 0.25 would leave three quarters of it.
    EXPECT_FLOAT_EQ(kite->ComputeScale(1024.0f), fast.mainScale * (1.0f - fast.maxScalePercent));
}

TEST_F(FlyingObjectMapTest, AnObjectOfAnEndedEventSellsFromItsTooltipAndSpinsAway) {
    PutOnMap("kite_gem");
    ASSERT_TRUE(HasTooltip(Kind::FinishGameEvent, "kite_gem"));
    EXPECT_FALSE(HasTooltip(Kind::Reward, "kite_gem"));
    MapFlyingObject* gem = Controller()->GetMapFlyingObject("kite_gem");
    ASSERT_NE(gem, nullptr);
    EXPECT_TRUE(gem->IsUseless());
    // Held as a Ref because it turns false once the object is destroyed, which a raw pointer could
    // not tell.
    engine::Ref<engine::GameObject> object(gem->gameObject());
    // Worked out before the click, while the sale has paid nothing yet. Rewards in other resources
    // are left out of the sum.
    int32_t expected = Have(R::MAIN_CURRENCY);
    for (const FlyingObjectReward& r : ContentObject("kite_gem").sellRewards) {
        expected += r.type == R::MAIN_CURRENCY ? r.value : 0;
    }
    GameManager::TooltipController->GetFlyingObjectTooltip(Kind::FinishGameEvent, "kite_gem")
        ->OnClick();
    EXPECT_EQ(Have(R::MAIN_CURRENCY), expected);
    // The record, the controller's entry and the path go at once with the sale; the game object
    // alone stays on for its animation.
    EXPECT_EQ(Record("kite_gem"), nullptr);
    EXPECT_EQ(Controller()->GetMapFlyingObject("kite_gem"), nullptr);
    EXPECT_EQ(Flying()->GetAvailablePath(), 0);
    // The spin and shrink plays before the object goes.
    game->StepFrames(3);
    EXPECT_TRUE(object);
    game->StepSeconds(1.0);
    EXPECT_FALSE(object);
    EXPECT_FALSE(HasTooltip(Kind::FinishGameEvent, "kite_gem"));
}

TEST_F(FlyingObjectMapTest, TheEndOfItsEventTurnsAFlyingObjectsTooltip) {
    PutOnMap("kite_red");
    MapFlyingObject* kite = Controller()->GetMapFlyingObject("kite_red");
    ASSERT_NE(kite, nullptr);
    // Tied to the event after the placement, so the kite starts with an ordinary reward tooltip to
    // lose.
    ContentObject("kite_red").gameEventId = "summer_game_event";
    // An event with another id must leave the tooltip as it is.
    kite->OnFinishGameEvent("another_event");
    EXPECT_TRUE(HasTooltip(Kind::Reward, "kite_red"));
    kite->OnFinishGameEvent("summer_game_event");
    EXPECT_FALSE(HasTooltip(Kind::Reward, "kite_red"));
    EXPECT_FALSE(HasTooltip(Kind::WaitForReward, "kite_red"));
    EXPECT_TRUE(HasTooltip(Kind::FinishGameEvent, "kite_red"));
    EXPECT_FALSE(kite->HasReward());
}

TEST_F(FlyingObjectMapTest, LeavingForAPlayTakesEveryObjectOffTheMap) {
    PutOnMap("kite_red");
    PutOnMap("balloon_gold");
    // Clears the objects and their tooltips but not the paths in the records, unlike the manager's
    // RemoveFlyingObjectFromMap, which sets the path to -1.
    Controller()->RemoveAllFromMap();
    game->StepFrames(2);
    EXPECT_EQ(Controller()->OnMapCount(), 0u);
    EXPECT_FALSE(HasTooltip(Kind::Reward, "kite_red"));
    // Still on their paths in the save, for the next map.
    EXPECT_EQ(Record("balloon_gold")->path, 1);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

using namespace flyingtest;

class FlyingContentTest : public FlyingTest {};

// Catches a content record added without its matching assets: each object in the content needs
// parameters, a template in the bundle and a shop sprite under the same id.
TEST_F(FlyingContentTest, EveryObjectHasItsTemplateParamsPicturesAndTexts) {
    ASSERT_TRUE(LoadBundle(*game));
    EXPECT_EQ(Controller()->paths.size(), static_cast<size_t>(ContentFlying().maxObjectsOnMap));
    for (const FlyingObjectPath& p : Controller()->paths) {
        EXPECT_GE(p.points.size(), 3u) << p.path;
    }
    for (const FlyingObject& o : ContentFlying().objects) {
        EXPECT_NE(Controller()->GetFlyingObjectParams(o.id), nullptr) << o.id;
        std::optional<std::string> text = GameManager::AssetBundleManager->GetFlyingObject(o.id);
        // Fatal, since the text is dereferenced on the next line.
        ASSERT_TRUE(text) << o.id;
        const auto tpl = nlohmann::json::parse(*text);
        // Positions count here: MapFlyingObject has to be the root's first component, and the
        // SpriteRenderer the first component of its first child.
        EXPECT_EQ(tpl["components"][0]["type"], "MapFlyingObject") << o.id;
        EXPECT_EQ(tpl["children"][0]["components"][0]["type"], "SpriteRenderer") << o.id;
        EXPECT_NE(GameManager::AssetManager->GetSprite(ResourceLoader::LoaderType::SHOP, o.id),
                  nullptr)
            << o.id;
    }
    for (const char* lockit : {"rewards_every", "building_time", "finish", "time_left"}) {
        // A text equal to its own key counts as missing.
        EXPECT_NE(MapServices::Lockit(lockit), lockit);
    }
}

}  // namespace
}  // namespace game

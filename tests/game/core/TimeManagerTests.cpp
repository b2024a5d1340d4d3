#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"

#include "engine/core/GameObject.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

class TimeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::ResetRunState();
        auto* go = engine::GameObject::Create("Timers");
        timers = go->AddComponent<TimeManager>();
        starts = timers->OnTimeStart.Subscribe(
            [this](const std::string& id) { log.push_back("start " + id); });
        ticks = timers->OnTimeTick.Subscribe([this](const std::string& id, int32_t s) {
            log.push_back(id + " " + std::to_string(s));
        });
        ends = timers->OnTimeEnd.Subscribe(
            [this](const std::string& id) { log.push_back("end " + id); });
    }
    void TearDown() override { GameManager::ResetRunState(); }

    // Links of a loaded game with the map open.
    void GameLoaded() {
        TimeManager::links.isPlayerInited = [] { return true; };
        TimeManager::links.isContentLoaded = [] { return true; };
        TimeManager::links.saveGame = [this] { log.push_back("save"); };
        TimeManager::links.updateEnergy = [this](int64_t away) {
            log.push_back("energy " + std::to_string(away));
        };
        GameManager::MapId = "orvo";
    }

    testsupport::TestGame game;
    TimeManager* timers = nullptr;
    std::vector<std::string> log;
    engine::Subscription starts, ticks, ends;
};

using Log = std::vector<std::string>;

TEST_F(TimeManagerTest, RegistersInItsSlot) {
    EXPECT_EQ(GameManager::TimeManager.Get(), timers);
}

TEST_F(TimeManagerTest, ThreeSecondTimerReportsTwoOneZeroMinusOneThenEnds) {
    timers->AddTimeEvent("t", 3);
    timers->AddTimeEvent("t", 99);  // ignored: no second start, old time kept
    EXPECT_EQ(timers->GetSeconds("t"), 3);
    for (int i = 0; i < 5; ++i) {
        timers->Tick();
    }
    EXPECT_EQ(log, (Log{"start t", "t 2", "t 1", "t 0", "t -1", "end t"}));
    EXPECT_EQ(timers->Exist("t"), -1);
    EXPECT_EQ(timers->GetSeconds("t"), 0);
}

TEST_F(TimeManagerTest, TimersOfZeroOrLessEndOnTheNextTick) {
    timers->AddTimeEvent("zero", 0);
    timers->AddTimeEvent("neg", -5);
    timers->AddTimeEvent("one", 1);
    EXPECT_EQ(timers->Exist("neg"), 1);
    timers->Tick();
    EXPECT_EQ(log, (Log{"start zero", "start neg", "start one", "zero -1", "neg -6", "one 0",
                        "end zero", "end neg"}));
    EXPECT_EQ(timers->Exist("one"), 0);
}

TEST_F(TimeManagerTest, EndHandlerMayAddTheSameIdAgain) {
    auto again = timers->OnTimeEnd.Subscribe([this](const std::string& id) {
        if (id == "EnergyRefill" && log.size() < 12) {
            timers->AddTimeEvent(id, 1);
        }
    });
    timers->AddTimeEvent("EnergyRefill", 0);
    timers->Tick();
    EXPECT_EQ(log, (Log{"start EnergyRefill", "EnergyRefill -1", "end EnergyRefill",
                        "start EnergyRefill"}));
    EXPECT_EQ(timers->GetSeconds("EnergyRefill"), 1);
    log.clear();
    timers->Tick();
    timers->Tick();
    EXPECT_EQ(log,
              (Log{"EnergyRefill 0", "EnergyRefill -1", "end EnergyRefill", "start EnergyRefill"}));
}

TEST_F(TimeManagerTest, TimersAddedDuringATickCountFromTheNextOne) {
    auto adder = timers->OnTimeTick.Subscribe([this](const std::string& id, int32_t) {
        if (id == "a") {
            timers->AddTimeEvent("b" + std::to_string(timers->timeEvents().size()), 5);
        }
    });
    timers->AddTimeEvent("a", 10);
    timers->Tick();
    ASSERT_EQ(timers->timeEvents().size(), 2u);
    EXPECT_EQ(timers->GetSeconds("b1"), 5);
}

TEST_F(TimeManagerTest, AtMostOneTickPerFrameAndTheRemainderIsDropped) {
    timers->AddTimeEvent("t", 100);
    timers->Advance(2.5);
    EXPECT_EQ(timers->GetSeconds("t"), 99);
    timers->Advance(0.6);  // 0.6, not 2.1 towards the next tick
    EXPECT_EQ(timers->GetSeconds("t"), 99);
    timers->Advance(0.4);
    EXPECT_EQ(timers->GetSeconds("t"), 98);

    // Driven by the frame loop: 60 frames of 1/60 s make one second.
    game.StepSeconds(3.0);
    EXPECT_GE(timers->GetSeconds("t"), 95);
    EXPECT_LE(timers->GetSeconds("t"), 96);
}

TEST_F(TimeManagerTest, RemoveTimeEvent) {
    timers->AddTimeEvent("a", 10);
    timers->AddTimeEvent("b", 10);
    timers->RemoveTimeEvent("a", false);
    timers->RemoveTimeEvent("b", true);
    timers->RemoveTimeEvent("absent", true);
    timers->RemoveTimeEvent("absent2", false);
    EXPECT_EQ(log, (Log{"start a", "start b", "end b", "end absent"}));
    EXPECT_TRUE(timers->timeEvents().empty());
}

TEST_F(TimeManagerTest, ClearKeepsOnlyTheLastingTimers) {
    TimeManager::links.isMapFlyingObjectId = [](const std::string& id) { return id == "balloon"; };
    TimeManager::links.currentSafeId = [] { return std::string("safe_2"); };
    TimeManager::links.isShopPromotionDiscountId = [](const std::string& id) {
        return id == "promo_discount";
    };
    TimeManager::links.isCurrentChallengeId = [](const std::string& id) {
        return id == "challenge_main";
    };
    const std::vector<std::string> kept = {
        "EnergyRefill",
        "balloon",
        "building_sector_46",
        "MainCurrencyVideoAdTimeId",
        "SpecialCurrencyVideoAdTimeId",
        "rewardSpecialBookShopSlotVideoTime",
        "summer_game_event_1",
        "EFFECT_REWARD_EVENT_ID",
        "EFFECT_FINISH_EVENT_ID",
        "InfinityEnergyId",
        "SPECIAL_PROMOTION_ID",
        "CollectionPromotionId",
        "InfinityPromotions",
        "SPECIAL_OFFER_SCHEDULE_EVENT_ID",
        "SPECIAL_OFFER_FINISH_EVENT_ID",
        "daily_quest_time_id",
        "safe_2",
        "InfinityChallenge",
        "promo_discount",
        "challenge_main",
    };
    const std::vector<std::string> removed = {
        "rewardVideoTime", "day_night_cycle", "balloon_reward", "EFFECT_SCHEDULE_EVENT_ID",
        "safe_1",          "challenge_old",   "MistakeScreen",  "3f2c-guid",
    };
    for (const auto& id : removed) {
        timers->AddTimeEvent(id, 50);
    }
    for (const auto& id : kept) {
        timers->AddTimeEvent(id, 50);
    }
    log.clear();
    timers->Clear();
    EXPECT_TRUE(log.empty());  // no OnTimeEnd
    std::vector<std::string> left;
    for (const auto& t : timers->timeEvents()) {
        left.push_back(t.Id);
    }
    EXPECT_EQ(left, kept);
}

TEST_F(TimeManagerTest, ResumeTakesTheTimeAwayFromEveryTimerButTheEnergyRefill) {
    GameLoaded();
    timers->AddTimeEvent("EnergyRefill", 300);
    timers->AddTimeEvent("short", 30);
    timers->AddTimeEvent("long", 1000);
    timers->AddTimeEvent("InfinityChallenge", 2147483647);
    log.clear();

    timers->HandleApplicationPause(true);
    EXPECT_TRUE(timers->isPaused());
    game.JumpWallClock(100.7);
    timers->HandleApplicationPause(false);
    EXPECT_EQ(log, (Log{"save", "energy 100"}));
    EXPECT_EQ(timers->GetSeconds("EnergyRefill"), 300);
    EXPECT_EQ(timers->GetSeconds("long"), 900);
    EXPECT_EQ(timers->GetSeconds("InfinityChallenge"), 2147483647 - 100);

    log.clear();
    timers->Tick();
    EXPECT_EQ(timers->Exist("short"), -1);
    EXPECT_EQ(log.back(), "end short");

    // Resuming again without a pause changes nothing.
    timers->HandleApplicationPause(false);
    EXPECT_EQ(timers->GetSeconds("long"), 899);
}

TEST_F(TimeManagerTest, ClockSetBackOrZoneChangeMovesNothing) {
    GameLoaded();
    timers->AddTimeEvent("t", 500);
    timers->HandleApplicationPause(true);
    game.wallClock().SetUtcOffsetSeconds(3600);  // daylight saving starts while away
    game.wallClock().AdvanceSeconds(-7200);      // and the clock is set back
    timers->HandleApplicationPause(false);
    EXPECT_EQ(timers->GetSeconds("t"), 500);
    EXPECT_EQ(log.back(), "energy 0");

    timers->HandleApplicationPause(true);
    game.wallClock().SetUtcOffsetSeconds(-18000);  // another zone, 10 s later
    game.wallClock().AdvanceSeconds(10);
    timers->HandleApplicationPause(false);
    EXPECT_EQ(timers->GetSeconds("t"), 490);
}

TEST_F(TimeManagerTest, LongTimeAwayDoesNotOverflow) {
    GameLoaded();
    timers->AddTimeEvent("t", -2147483647);
    timers->HandleApplicationPause(true);
    game.JumpWallClock(4.0e9);
    timers->HandleApplicationPause(false);
    EXPECT_EQ(timers->GetSeconds("t"), -1);
    timers->Tick();
    EXPECT_EQ(log.back(), "end t");
}

TEST_F(TimeManagerTest, PauseBeforeTheFirstMapLoadIsIgnored) {
    timers->AddTimeEvent("t", 500);
    log.clear();
    TimeManager::links.isPlayerInited = [] { return true; };
    TimeManager::links.isContentLoaded = [] { return true; };
    TimeManager::links.saveGame = [this] { log.push_back("save"); };
    // No map yet.
    timers->HandleApplicationPause(true);
    game.JumpWallClock(100);
    timers->HandleApplicationPause(false);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(timers->GetSeconds("t"), 500);

    // Map set, but player state not loaded.
    GameManager::MapId = "orvo";
    TimeManager::links.isPlayerInited = [] { return false; };
    timers->HandleApplicationPause(true);
    EXPECT_FALSE(timers->isPaused());
    EXPECT_TRUE(log.empty());
}

TEST_F(TimeManagerTest, PausingDuringAHiddenObjectPlayShowsThePauseWindow) {
    GameLoaded();
    bool tutorialsDone = false;
    bool playing = true;
    TimeManager::links.isAllTutorialsCompleted = [&] { return tutorialsDone; };
    TimeManager::links.isHOScenePlaying = [&] { return playing; };
    TimeManager::links.showHOPauseWindow = [this] { log.push_back("pause window"); };

    timers->HandleApplicationPause(true);  // tutorial still running
    tutorialsDone = true;
    timers->HandleApplicationPause(false);  // not paused now
    timers->HandleApplicationPause(true);
    playing = false;
    timers->HandleApplicationPause(true);
    EXPECT_EQ(log, (Log{"save", "energy 0", "save", "pause window", "save"}));
}

TEST_F(TimeManagerTest, EngineLifecycleReachesTheTimers) {
    GameLoaded();
    timers->AddTimeEvent("t", 1000);
    game.Step();
    game.Pause();
    game.JumpWallClock(250);
    game.Resume();
    EXPECT_EQ(timers->GetSeconds("t"), 750);
}

}  // namespace
}  // namespace game

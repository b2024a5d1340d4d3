/*
 * Drives TimeManager, a list of countdowns named by string ids, through adding, ticking, removing,
 * clearing and pausing. SetUp subscribes to its three events and writes them all to one log, so a
 * test can check the order of events as well as the seconds left. Exact counts come from calling
 * Tick or Advance directly, while a few tests go through the game's frame loop or its pause and
 * resume. A pause is ignored until a player, content and a map id are in place, which GameLoaded
 * provides.
 */
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/save/PlayerManager.h"

#include "engine/core/GameObject.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

class TimeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GameManager's state is static and outlives a test, so it is reset before the new
        // TimeManager registers in its slot, and again in TearDown.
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

    // A loaded game with the map open: real player state and content in their
    // slots. The flying objects are the content's lasting timer ids.
    void GameLoaded(bool mapOpen = true) {
        auto* go = engine::GameObject::Create("Services");
        player = go->AddComponent<PlayerManager>();
        player->Init(game.dataDir());
        content = go->AddComponent<ContentManager>();
        auto db = std::make_shared<MapDatabase>();
        db->id = "orvo";
        FlyingObject balloon;
        balloon.id = "balloon";
        FlyingObject daily;
        daily.id = "daily_balloon";
        // A daily reward object does not count as lasting: Clear keeps "balloon" but drops
        // "daily_balloon".
        daily.isDailyReward = true;
        db->flyingObjects = FlyingObjects{};
        db->flyingObjects->objects = {balloon, daily};
        content->OnContentDownloaded("orvo", db);
        // With false the player and the content are there but no map id, the state in which a
        // pause must still be ignored.
        if (mapOpen) {
            GameManager::MapId = "orvo";
        }
    }
    std::filesystem::path SavePath() const {
        return game.dataDir() / std::string(PlayerManager::SaveFileName);
    }
    // True once, for the save written since the last call.
    bool Saved() {
        bool saved = std::filesystem::exists(SavePath());
        // Removing the file arms the next check. Tests also call this and ignore the result, to
        // discard saves made while setting up.
        std::filesystem::remove(SavePath());
        return saved;
    }

    testsupport::TestGame game;
    PlayerManager* player = nullptr;
    ContentManager* content = nullptr;
    TimeManager* timers = nullptr;
    std::vector<std::string> log;
    // Declared after log and so destroyed before it; the handlers behind them write to log.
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
    // A 3 second timer takes four ticks, because it ends below zero and not at zero. The fifth
    // tick finds no timer and logs nothing.
    for (int i = 0; i < 5; ++i) {
        timers->Tick();
    }
    EXPECT_EQ(log, (Log{"start t", "t 2", "t 1", "t 0", "t -1", "end t"}));
    // Exist gives the position in the list, or -1 when the id is absent. GetSeconds gives 0 for an
    // absent id, which a running timer can also show, so it cannot tell the two apart.
    EXPECT_EQ(timers->Exist("t"), -1);
    EXPECT_EQ(timers->GetSeconds("t"), 0);
}

TEST_F(TimeManagerTest, TimersOfZeroOrLessEndOnTheNextTick) {
    timers->AddTimeEvent("zero", 0);
    timers->AddTimeEvent("neg", -5);
    timers->AddTimeEvent("one", 1);
    EXPECT_EQ(timers->Exist("neg"), 1);
    timers->Tick();
    // A tick first counts down and reports the timers, and only then raises the ends: "one 0"
    // comes before "end zero".
    EXPECT_EQ(log, (Log{"start zero", "start neg", "start one", "zero -1", "neg -6", "one 0",
                        "end zero", "end neg"}));
    // Its position moved from 2 to 0 when the two ended timers left the list.
    EXPECT_EQ(timers->Exist("one"), 0);
}

TEST_F(TimeManagerTest, EndHandlerMayAddTheSameIdAgain) {
    // The timer must be off the list before its end is raised; otherwise this add would be ignored
    // as a duplicate id.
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
            // The list size is part of the new id: with only "a" in the list the first tick adds
            // "b1".
            timers->AddTimeEvent("b" + std::to_string(timers->timeEvents().size()), 5);
        }
    });
    timers->AddTimeEvent("a", 10);
    timers->Tick();
    ASSERT_EQ(timers->timeEvents().size(), 2u);
    EXPECT_EQ(timers->GetSeconds("b1"), 5);
}

TEST_F(TimeManagerTest, ListenersThatRemoveTimersDoNotMakeTheTickSkipOthers) {
    // Each listener removes the timer it was told about, as owners that end their
    // countdown early do; "gone" is removed before its turn comes, "again" is
    // removed and re-added as a fresh timer.
    bool first = true;
    auto remover = timers->OnTimeTick.Subscribe([&](const std::string& id, int32_t) {
        if (id == "a" || id == "b") {
            timers->RemoveTimeEvent(id, false);
        }
        if (id == "c" && first) {
            first = false;
            timers->RemoveTimeEvent("gone", false);
            timers->RemoveTimeEvent("again", false);
            timers->AddTimeEvent("again", 7);
        }
    });
    for (const char* id : {"a", "b", "c", "gone", "again", "d"}) {
        timers->AddTimeEvent(id, 10);
    }
    log.clear();
    timers->Tick();
    // "gone" and the old "again" stay silent, as they were removed before their turn. "d" is still
    // counted exactly once, although four timers before it left the list during the same tick.
    EXPECT_EQ(log, (Log{"a 9", "b 9", "c 9", "start again", "d 9"}));
    EXPECT_EQ(timers->GetSeconds("d"), 9);
    // The fresh timer is first counted on the next tick.
    EXPECT_EQ(timers->GetSeconds("again"), 7);
    log.clear();
    timers->Tick();
    // The fresh "again" was added at the end of the list, so it now reports after "d".
    EXPECT_EQ(log, (Log{"c 8", "d 8", "again 6"}));
}

TEST_F(TimeManagerTest, AtMostOneTickPerFrameAndTheRemainderIsDropped) {
    timers->AddTimeEvent("t", 100);
    timers->Advance(2.5);
    EXPECT_EQ(timers->GetSeconds("t"), 99);
    timers->Advance(0.6);  // 0.6, not 2.1 towards the next tick
    EXPECT_EQ(timers->GetSeconds("t"), 99);
    // 0.6 + 0.4 makes a full second: time below a second carries over between frames, and only
    // what exceeds a tick is lost.
    timers->Advance(0.4);
    EXPECT_EQ(timers->GetSeconds("t"), 98);

    // Driven by the frame loop: 60 frames of 1/60 s make one second.
    game.StepSeconds(3.0);
    // Two or three ticks are accepted, 98 - 3 = 95 or 98 - 2 = 96. Summing 1/60 in floating point
    // can fall just short of 1, so a second may take 61 frames.
    EXPECT_GE(timers->GetSeconds("t"), 95);
    EXPECT_LE(timers->GetSeconds("t"), 96);
}

TEST_F(TimeManagerTest, RemoveTimeEvent) {
    timers->AddTimeEvent("a", 10);
    timers->AddTimeEvent("b", 10);
    timers->RemoveTimeEvent("a", false);
    timers->RemoveTimeEvent("b", true);
    // With true the end is raised even for an id that is not running, so a listener can be told
    // about a timer that never existed. With false the removal is silent.
    timers->RemoveTimeEvent("absent", true);
    timers->RemoveTimeEvent("absent2", false);
    EXPECT_EQ(log, (Log{"start a", "start b", "end b", "end absent"}));
    EXPECT_TRUE(timers->timeEvents().empty());
}

TEST_F(TimeManagerTest, ClearKeepsOnlyTheLastingTimers) {
    // The loaded content is what makes "balloon" lasting. "balloon_reward" merely begins the same
    // way and must still be removed.
    GameLoaded();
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
        "EFFECT_SCHEDULE_EVENT_ID",
        "InfinityEnergyId",
        "SPECIAL_PROMOTION_ID",
        "CollectionPromotionId",
        "InfinityPromotions",
        "SPECIAL_OFFER_SCHEDULE_EVENT_ID",
        "SPECIAL_OFFER_FINISH_EVENT_ID",
        "daily_quest_time_id",
        "InfinityChallenge",
    };
    // "safe_1" is not the current safe, and no challenge service runs here, so
    // none of these is lasting.
    const std::vector<std::string> removed = {
        "rewardVideoTime", "day_night_cycle", "balloon_reward", "daily_balloon",
        "safe_1",          "MistakeScreen",   "3f2c-guid",
    };
    // The timers to be removed go in first, so the survivors have to move up; the comparison at
    // the end also checks that they keep their order.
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

    // Discards any save made so far, so the check after the pause sees only the pause's own.
    Saved();
    timers->HandleApplicationPause(true);
    EXPECT_TRUE(timers->isPaused());
    EXPECT_TRUE(Saved());
    // Only whole seconds are taken away: 100.7 counts as 100, and "long" goes from 1000 to 900.
    game.JumpWallClock(100.7);
    timers->HandleApplicationPause(false);
    EXPECT_FALSE(Saved());
    EXPECT_EQ(timers->GetSeconds("EnergyRefill"), 300);
    EXPECT_EQ(timers->GetSeconds("long"), 900);
    EXPECT_EQ(timers->GetSeconds("InfinityChallenge"), 2147483647 - 100);

    log.clear();
    timers->Tick();
    // The 100 s away used up the 30 s of "short", but its end is raised by the next tick.
    EXPECT_EQ(timers->Exist("short"), -1);
    EXPECT_EQ(log.back(), "end short");

    // Resuming again without a pause changes nothing.
    timers->HandleApplicationPause(false);
    // 900 less the one tick above. The time away is used once, so a second resume does not
    // subtract it again.
    EXPECT_EQ(timers->GetSeconds("long"), 899);
}

TEST_F(TimeManagerTest, ClockSetBackOrZoneChangeMovesNothing) {
    GameLoaded();
    timers->AddTimeEvent("t", 500);
    timers->HandleApplicationPause(true);
    game.wallClock().SetUtcOffsetSeconds(3600);  // daylight saving starts while away
    game.wallClock().AdvanceSeconds(-7200);      // and the clock is set back
    timers->HandleApplicationPause(false);
    // A clock set back gives a negative time away, which must not add seconds to a timer.
    EXPECT_EQ(timers->GetSeconds("t"), 500);

    timers->HandleApplicationPause(true);
    game.wallClock().SetUtcOffsetSeconds(-18000);  // another zone, 10 s later
    game.wallClock().AdvanceSeconds(10);
    timers->HandleApplicationPause(false);
    // Time away is measured in UTC. By local time the zone change would look like 21590 s
    // backwards, and the 10 real seconds would be lost.
    EXPECT_EQ(timers->GetSeconds("t"), 490);
}

TEST_F(TimeManagerTest, LongTimeAwayDoesNotOverflow) {
    GameLoaded();
    timers->AddTimeEvent("t", -2147483647);
    timers->HandleApplicationPause(true);
    game.JumpWallClock(4.0e9);
    timers->HandleApplicationPause(false);
    // Neither 4.0e9 nor the difference fits 32 bits. The timer is left at -1 instead of wrapping
    // round to a large positive time.
    EXPECT_EQ(timers->GetSeconds("t"), -1);
    timers->Tick();
    EXPECT_EQ(log.back(), "end t");
}

TEST_F(TimeManagerTest, PauseBeforeTheFirstMapLoadIsIgnored) {
    timers->AddTimeEvent("t", 500);
    // Nothing loaded at all.
    timers->HandleApplicationPause(true);
    EXPECT_FALSE(timers->isPaused());

    // Player and content loaded, but no map yet.
    GameLoaded(false);
    Saved();
    timers->HandleApplicationPause(true);
    game.JumpWallClock(100);
    timers->HandleApplicationPause(false);
    EXPECT_FALSE(Saved());
    // The ignored pause stored no moment of leaving, so the resume after 100 s has nothing to
    // subtract.
    EXPECT_EQ(timers->GetSeconds("t"), 500);

    // With the map the pause saves.
    GameManager::MapId = "orvo";
    timers->HandleApplicationPause(true);
    EXPECT_TRUE(timers->isPaused());
    EXPECT_TRUE(Saved());
}

TEST_F(TimeManagerTest, EngineLifecycleReachesTheTimers) {
    GameLoaded();
    timers->AddTimeEvent("t", 1000);
    // One frame is far below a second, so no tick is taken and the full 1000 is still there at the
    // pause.
    game.Step();
    game.Pause();
    game.JumpWallClock(250);
    game.Resume();
    EXPECT_EQ(timers->GetSeconds("t"), 750);
}

}  // namespace
}  // namespace game

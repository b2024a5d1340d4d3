/*
 * Takes the safe's controller through its whole cycle: gains fill a capped stock, a full stock
 * starts a countdown, and an expired countdown hands over to the next safe. Each test builds a
 * SafeWorld, whose constructor already runs a map start, so the controller is set up before the
 * first check. Changes then go in through announced gains, clock jumps, map starts and restarts,
 * and the outcome is read from the controller, the timers and the save on disk.
 */
#include "tests/game/safe/SafeWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace safetest;

using Stock = std::vector<std::pair<R, int32_t>>;

// The amount goes in unchecked, so a case can save a stock above its cap or a resource the safe
// does not collect.
SafePartSaveData Part(R r, int32_t n) {
    SafePartSaveData p;
    p.currentSafeResourceKey = r;
    p.currentNumberOfSafeResource = n;
    return p;
}

// Each announced change in turn on safe A (WOOD 50, HAMMER 20): what the stock
// holds afterwards, whether the showing time has started, and that the change
// was saved whatever it did to the stock.
TEST(SafeController, GainsFillTheStockUpToEachCapAndEveryChangeSaves) {
    SafeWorld world(ThreeSafes());
    SafeController& safe = world.Controller();
    ASSERT_EQ(safe.CurrentSafeId(), "A");
    // The rows share one world and build on each other, so their order matters: stock is the whole
    // content after the step, in the order the vector comparison expects.
    struct Step {
        const char* what;
        R resource;
        int32_t value;
        Stock stock;
        bool full;
    };
    // Gains are cut at the cap: 30 + 40 WOOD gives 50, and 25 HAMMER gives 20. HAMMER has no row
    // at all until its first real gain, so the zero change must not add an entry of 0. The safe is
    // full only when both caps are reached.
    const std::vector<Step> steps = {
        {"30 WOOD", R::WOOD, 30, {{R::WOOD, 30}}, false},
        {"40 more WOOD stops at the cap", R::WOOD, 40, {{R::WOOD, 50}}, false},
        {"spending WOOD leaves the stock", R::WOOD, -25, {{R::WOOD, 50}}, false},
        {"a resource the safe does not collect", R::BRICK, 12, {{R::WOOD, 50}}, false},
        {"a zero change", R::HAMMER, 0, {{R::WOOD, 50}}, false},
        {"25 HAMMER fills the safe", R::HAMMER, 25, {{R::WOOD, 50}, {R::HAMMER, 20}}, true},
    };
    for (const Step& s : steps) {
        // Without this, a save left by an earlier step would satisfy the check below. Gain asks
        // the player state not to save, so the new file shows that the safe saved by itself.
        world.RemoveSave();
        const int64_t now = world.Now();
        world.Gain(s.resource, s.value);
        EXPECT_EQ(safe.CurrentSafeResources(), s.stock) << s.what;
        ASSERT_TRUE(world.SaveExists()) << s.what << ": the change is saved";
        const SafeSaveData saved = world.Saved();
        EXPECT_EQ(saved.currentSafeId, std::optional<std::string>("A")) << s.what;
        // Must stop the test on a mismatch, because the loop indexes the saved rows by the
        // expected stock's positions.
        ASSERT_EQ(saved.safePartSaveData.size(), s.stock.size()) << s.what;
        for (size_t i = 0; i < s.stock.size(); ++i) {
            EXPECT_EQ(saved.safePartSaveData[i].currentSafeResourceKey, s.stock[i].first);
            EXPECT_EQ(saved.safePartSaveData[i].currentNumberOfSafeResource, s.stock[i].second);
        }
        // Filling the last cap starts the showing time: the target is the start plus A's 3600
        // seconds, and the timer runs under the safe's id. Before that both times are -1 and no
        // such timer exists.
        if (s.full) {
            EXPECT_EQ(safe.StartTimeValue(), now) << s.what;
            EXPECT_EQ(safe.TargetTimeValue(), now + 3600) << s.what;
            EXPECT_EQ(world.Timers().GetSeconds("A"), 3600) << s.what;
            EXPECT_EQ(saved.targetTimeValue, now + 3600) << s.what;
        } else {
            EXPECT_EQ(safe.StartTimeValue(), -1) << s.what;
            EXPECT_EQ(safe.TargetTimeValue(), -1) << s.what;
            EXPECT_LT(world.Timers().Exist("A"), 0) << s.what;
        }
    }
    // A gain during the showing time moves nothing.
    const int64_t target = safe.TargetTimeValue();
    world.Gain(R::WOOD, 5);
    EXPECT_EQ(safe.TargetTimeValue(), target);
    EXPECT_EQ(safe.CurrentSafeResources(), (Stock{{R::WOOD, 50}, {R::HAMMER, 20}}));
}

// A full safe whose time ran out ends at the next map start (or with the next
// gain), and the sequence goes round: A, B, C, then A again, each empty.
TEST(SafeController, ExpiredSafesMoveThroughTheSequenceAndStartOverAfterTheLast) {
    SafeWorld world(ThreeSafes());
    SafeController& safe = world.Controller();
    struct Round {
        const char* safeId;
        Stock fill;
        bool endByGain;  // else by a map start
        const char* next;
    };
    const std::vector<Round> rounds = {
        {"A", {{R::WOOD, 50}, {R::HAMMER, 20}}, false, "B"},
        {"B", {{R::WOOD, 10}}, true, "C"},
        {"C", {{R::BRICK, 5}}, false, "A"},
    };
    // Each round starts on the safe the last one left, so a wrong hand-over stops the next round
    // at its first check.
    for (const Round& r : rounds) {
        ASSERT_EQ(safe.CurrentSafeId(), r.safeId);
        for (auto [res, n] : r.fill) {
            world.Gain(res, n);
        }
        ASSERT_GT(safe.StartTimeValue(), 0) << r.safeId;
        // One second past the 3600 on show, so the safe has expired when the trigger below comes.
        world.Jump(3601);
        if (r.endByGain) {
            // This WOOD is just the trigger: the next safe, C, takes only BRICK and so stays
            // empty.
            world.Gain(R::WOOD, 1);
        } else {
            world.MapStart();
        }
        EXPECT_EQ(safe.CurrentSafeId(), r.next) << r.safeId;
        EXPECT_TRUE(safe.CurrentSafeResources().empty()) << r.safeId;
        EXPECT_EQ(safe.StartTimeValue(), -1) << r.safeId;
        EXPECT_EQ(safe.TargetTimeValue(), -1) << r.safeId;
        EXPECT_EQ(world.Saved().currentSafeId, std::optional<std::string>(r.next)) << r.safeId;
    }
}

// What a saved record becomes at the first map start after a restart.
TEST(SafeController, TheSavedRecordIsRebuiltAtTheFirstMapStart) {
    // The cases' times are built around this second: start + 500 leaves 500 seconds to run, start
    // - 10 ended 10 seconds ago.
    const int64_t start = 1767225600;  // the harness's first second
    struct Case {
        const char* what;
        std::optional<SafeSaveData> saved;
        const char* safeId;
        Stock stock;
        int64_t startTime;
        int64_t restOnTimer;  // -1: no countdown
    };
    // Target comes before start in the arguments, and both are int64_t, so a swap would compile.
    auto record = [](std::optional<std::string> id, int64_t target, int64_t begun,
                     std::vector<SafePartSaveData> parts) {
        SafeSaveData d;
        d.currentSafeId = std::move(id);
        d.targetTimeValue = target;
        d.startTimeValue = begun;
        d.safePartSaveData = std::move(parts);
        return std::optional<SafeSaveData>(d);
    };
    // The running case has 600 seconds between start and target, not the configured 3600, so the
    // expected rest of 500 can come only from the saved target.
    const std::vector<Case> cases = {
        {"no record: the first safe", std::nullopt, "A", {}, -1, -1},
        {"no current id: the first safe",
         record(std::nullopt, 0, 0, {Part(R::WOOD, 3)}),
         "A",
         {{R::WOOD, 3}},
         -1,
         -1},
        {"a start of 0 loads as not started, a stock over its cap is lowered",
         record("A", 0, 0, {Part(R::WOOD, 70)}),
         "A",
         {{R::WOOD, 50}},
         -1,
         -1},
        {"a resource the safe does not collect is dropped",
         record("A", 0, 0, {Part(R::BRICK, 4), Part(R::HAMMER, 6)}),
         "A",
         {{R::HAMMER, 6}},
         -1,
         -1},
        {"during the showing time a short stock is full again with the rest of the time",
         record("A", start + 500, start - 100, {Part(R::WOOD, 10)}),
         "A",
         {{R::WOOD, 50}, {R::HAMMER, 20}},
         start - 100,
         500},
        {"after the showing time the next safe, empty",
         record("A", start - 10, start - 3610, {Part(R::WOOD, 50), Part(R::HAMMER, 20)}),
         "B",
         {},
         -1,
         -1},
        {"an id the content no longer has: the first safe, empty",
         record("gone", start + 500, start - 100, {Part(R::WOOD, 9)}),
         "A",
         {},
         -1,
         -1},
    };
    for (const Case& c : cases) {
        SafeWorld world(ThreeSafes(), c.saved);
        SafeController& safe = world.Controller();
        EXPECT_EQ(safe.CurrentSafeId(), c.safeId) << c.what;
        EXPECT_EQ(safe.CurrentSafeResources(), c.stock) << c.what;
        EXPECT_EQ(safe.StartTimeValue(), c.startTime) << c.what;
        EXPECT_EQ(safe.TargetTimeValue() > 0, c.startTime > 0) << c.what;
        if (c.restOnTimer >= 0) {
            EXPECT_NEAR(world.Timers().GetSeconds(c.safeId), c.restOnTimer, 2) << c.what;
        } else {
            EXPECT_LT(world.Timers().Exist(c.safeId), 0) << c.what;
        }
        // Rebuilt and saved at once.
        EXPECT_EQ(world.Saved().currentSafeId, std::optional<std::string>(c.safeId)) << c.what;
    }
}

TEST(SafeController, AStateSurvivesARestartAndItsCountdownSurvivesSceneSwitches) {
    SafeWorld world(ThreeSafes());
    world.Gain(R::WOOD, 50);
    world.Gain(R::HAMMER, 20);
    const int64_t target = world.Controller().TargetTimeValue();
    // An ordinary timer as the counterpart: Clear drops it and must keep the safe's.
    world.Timers().AddTimeEvent("some_scene_timer", 30);
    world.Timers().Clear();
    EXPECT_GE(world.Timers().Exist("A"), 0) << "the current safe's countdown is lasting";
    EXPECT_LT(world.Timers().Exist("some_scene_timer"), 0);

    // The target is an absolute time, so 600 seconds away leave 3600 - 600 = 3000 on the rebuilt
    // timer.
    world.Jump(600);
    world.Restart();
    SafeController& safe = world.Controller();
    EXPECT_EQ(safe.CurrentSafeId(), "A");
    EXPECT_EQ(safe.TargetTimeValue(), target);
    EXPECT_TRUE(safe.IsCurrentSafeFull());
    EXPECT_NEAR(world.Timers().GetSeconds("A"), 3000, 2);
}

TEST(SafeController, WithNoSafeConfiguredNothingIsSetUpOrCounted) {
    SafeWorld world({});
    SafeController& safe = world.Controller();
    EXPECT_EQ(safe.GetSafesCount(), 0);
    EXPECT_TRUE(safe.Inited());
    // Start-up may have written a save, so it goes first; then a gain must not bring one back.
    world.RemoveSave();
    world.Gain(R::WOOD, 10);
    EXPECT_FALSE(world.SaveExists()) << "no listener was added";
    EXPECT_TRUE(safe.CurrentSafeResources().empty());
    world.MapStart();
    EXPECT_TRUE(safe.CurrentSafeResources().empty());
}

TEST(SafeController, LookUpsAnswerForConfiguredSafesAndNoneForOthers) {
    SafeWorld world(ThreeSafes());
    const SafeController& safe = world.Controller();
    EXPECT_EQ(safe.GetSafesCount(), 3);
    EXPECT_EQ(safe.GetSafeId(1), "B");
    EXPECT_EQ(safe.GetSafe(2)->safeId, "C");
    EXPECT_EQ(safe.GetSafe(3), nullptr);
    EXPECT_EQ(safe.GetSafe("nowhere"), nullptr);
    EXPECT_EQ(safe.GetDurationOfShowingSafe("A"), 3600);
    EXPECT_EQ(safe.GetSafeResourceMaxNumber("A", R::HAMMER), 20);
    // A resource outside the safe's list answers -1 for its cap and NONE for the look-up.
    EXPECT_EQ(safe.GetSafeResourceMaxNumber("A", R::BRICK), -1);
    EXPECT_EQ(safe.GetSafeResource("A", R::WOOD), R::WOOD);
    EXPECT_EQ(safe.GetSafeResource("B", R::HAMMER), R::NONE);
    EXPECT_EQ(safe.GetSafeResourceByResourceIndex("A", 1), R::HAMMER);
    EXPECT_EQ(safe.GetListOfSafeResources("A"), (std::vector<R>{R::WOOD, R::HAMMER}));
}

}  // namespace
}  // namespace game

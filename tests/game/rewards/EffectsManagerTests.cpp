#include "tests/game/rewards/EffectsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {
namespace {

using namespace effectstest;

bool Running(EffectsManager& effects, const std::string& id) {
    return effects.GetActiveEffect(id) != nullptr;
}

bool Completed(EffectsManager& effects, const std::string& id) {
    const auto& done = effects.CompletedEffects();
    return std::find(done.begin(), done.end(), id) != done.end();
}

// A code effect on ENERGY (10 every 10 minutes for an hour) started with 4
// held: 10 at the next tick, topped back to at most 10 at each boundary,
// never lowered, completed after its hour; the code then starts nothing.
TEST(EffectsManager, ACodeEffectTopsUpToItsAmountAtEachIntervalUntilItCompletes) {
    EffectsWorld world({Code("energy_code", R::ENERGY, 10, 600, 3600)});
    EffectsManager& effects = world.Effects();
    world.Set(R::ENERGY, 4);
    ASSERT_TRUE(effects.CanTrigger("energy_code"));
    const int64_t start = world.Now();
    effects.Trigger({"energy_code"});
    ASSERT_TRUE(Running(effects, "energy_code"));
    EXPECT_EQ(effects.GetActiveEffect("energy_code")->FinishTimestamp(), start + 3600);
    world.Tick();
    EXPECT_EQ(world.Have(R::ENERGY), 10);
    EXPECT_EQ(effects.GetActiveEffect("energy_code")->RewardTimestamp(), start + 600);

    world.Set(R::ENERGY, 3);
    world.Tick(598);
    EXPECT_EQ(world.Have(R::ENERGY), 3) << "no top-up before the boundary";
    world.Tick(2);
    EXPECT_EQ(world.Have(R::ENERGY), 10);
    // Held above the cap: a top-up adds nothing and takes nothing away.
    world.Set(R::ENERGY, 25);
    world.Tick(600);
    EXPECT_EQ(world.Have(R::ENERGY), 25);
    EXPECT_TRUE(Running(effects, "energy_code"));

    world.Set(R::ENERGY, 0);
    while (world.Now() <= start + 3601) {
        world.Tick();
    }
    EXPECT_FALSE(Running(effects, "energy_code"));
    EXPECT_TRUE(Completed(effects, "energy_code"));
    // The last top-up fell on the end itself.
    EXPECT_EQ(world.Have(R::ENERGY), 10);
    EXPECT_TRUE(world.EffectTimers().empty());
    EXPECT_FALSE(effects.CanTrigger("energy_code"));
    effects.Trigger({"energy_code"});
    EXPECT_FALSE(Running(effects, "energy_code"));
    EXPECT_EQ(world.Saved().completeEffects, std::vector<std::string>{"energy_code"});
    EXPECT_TRUE(world.Saved().activeEffects.empty());
}

// Two ENERGY effects of 10 and 5: the cap is their sum, and each top-up adds
// at most its own amount; held above the cap, nothing is added.
TEST(EffectsManager, RunningEffectsOfOneResourceShareTheSummedCap) {
    EffectsWorld world(
        {Code("ten", R::ENERGY, 10, 600, 7200), Code("five", R::ENERGY, 5, 600, 7200)});
    EffectsManager& effects = world.Effects();
    world.Set(R::ENERGY, 0);
    effects.Trigger({"ten", "five"});
    EXPECT_EQ(effects.GetBonus(R::ENERGY), 15);
    EXPECT_EQ(effects.GetBonus(R::WOOD), 0);
    // Equal next top-ups: the first in map order pays first, the other a tick later.
    EXPECT_EQ(effects.NextToReward(), "ten");
    world.Tick();
    EXPECT_EQ(world.Have(R::ENERGY), 10);
    world.Tick();
    EXPECT_EQ(world.Have(R::ENERGY), 15);
    world.Set(R::ENERGY, 12);
    world.Tick(600);
    EXPECT_EQ(world.Have(R::ENERGY), 15) << "ten adds 3 to reach the cap, five adds nothing";
    world.Set(R::ENERGY, 25);
    world.Tick(600);
    EXPECT_EQ(world.Have(R::ENERGY), 25);
}

// Away for two and a half intervals: one top-up at the next start, and the
// one after it on the boundary counted from the effect's start.
TEST(EffectsManager, TimeAwayGivesOneTopUpAndKeepsTheBoundariesOfTheStart) {
    EffectsWorld world({Code("wood", R::WOOD, 10, 600, 86400)});
    world.Set(R::WOOD, 0);
    const int64_t start = world.Now();
    world.Effects().Trigger({"wood"});
    world.Tick();
    ASSERT_EQ(world.Have(R::WOOD), 10);
    world.Set(R::WOOD, 0);
    world.Player().SaveData();
    world.Away(1500 - (world.Now() - start));
    world.Restart();
    ASSERT_TRUE(Running(world.Effects(), "wood"));
    EXPECT_EQ(world.Have(R::WOOD), 0);
    world.Tick();
    EXPECT_EQ(world.Have(R::WOOD), 10);
    EXPECT_EQ(world.Effects().GetActiveEffect("wood")->RewardTimestamp(), start + 1800);
    world.Set(R::WOOD, 0);
    while (world.Now() < start + 1800) {
        world.Tick();
        ASSERT_EQ(world.Have(R::WOOD), 0) << "at " << world.Now() - start;
    }
    world.Tick(2);
    EXPECT_EQ(world.Have(R::WOOD), 10);
    EXPECT_EQ(world.Effects().GetActiveEffect("wood")->RewardTimestamp(), start + 2400);
}

// An effect that ended while the game was closed pays one last top-up at the
// first tick, then completes.
TEST(EffectsManager, AnEffectThatEndedWhileClosedPaysOnceThenCompletes) {
    EffectsWorld world({Code("wood", R::WOOD, 10, 600, 3600)});
    world.Set(R::WOOD, 0);
    world.Effects().Trigger({"wood"});
    world.Tick();
    world.Set(R::WOOD, 0);
    world.Player().SaveData();
    world.Away(5000);
    world.Restart();
    ASSERT_TRUE(Running(world.Effects(), "wood"));
    world.Tick();
    EXPECT_EQ(world.Have(R::WOOD), 10);
    EXPECT_FALSE(Running(world.Effects(), "wood"));
    EXPECT_TRUE(Completed(world.Effects(), "wood"));
    world.Set(R::WOOD, 0);
    world.Tick(1200);
    EXPECT_EQ(world.Have(R::WOOD), 0);
    EXPECT_EQ(world.Saved().completeEffects, std::vector<std::string>{"wood"});
}

// A dated effect whose start passed while the game was closed starts at the
// first tick with its configured start and pays right after.
TEST(EffectsManager, ADatedStartInThePastStartsAtTheFirstTickWithItsOwnStart) {
    EffectsWorld world({Dated("fair", R::BRICK, 8, 3600, kStart - 7200, kStart + 86400)});
    world.Set(R::BRICK, 1);
    EXPECT_EQ(world.Effects().NextScheduled(), "fair");
    world.Tick();
    const Effect* fair = world.Effects().GetActiveEffect("fair");
    ASSERT_NE(fair, nullptr);
    EXPECT_EQ(fair->InitTimestamp(), kStart - 7200);
    EXPECT_EQ(fair->FinishTimestamp(), kStart + 86400);
    world.Tick();
    EXPECT_EQ(world.Have(R::BRICK), 8);
    // The next boundary counts from the configured start.
    EXPECT_EQ(world.Effects().GetActiveEffect("fair")->RewardTimestamp(), kStart + 3600);
    EXPECT_TRUE(world.Effects().NextScheduled().empty());
}

// Dated effects that ended, or that already ran, are never scheduled; of two
// equal starts the first in map order starts when the timer ends and the
// other at the next tick.
TEST(EffectsManager, EqualDatedStartsGoInMapOrderOneTickApart) {
    const int64_t at = kStart + 30;
    EffectsWorld world({Dated("over", R::WOOD, 5, 60, kStart - 900, kStart - 10),
                        Dated("first", R::WOOD, 5, 60, at, at + 3600),
                        Dated("second", R::BRICK, 5, 60, at, at + 3600),
                        Dated("later", R::NAILS, 5, 60, at + 600, at + 3600)});
    EffectsManager& effects = world.Effects();
    EXPECT_EQ(effects.NextScheduled(), "first");
    while (!Running(effects, "first")) {
        ASSERT_LT(world.Now(), at + 5);
        world.Tick();
    }
    EXPECT_FALSE(Running(effects, "second"));
    EXPECT_EQ(effects.NextScheduled(), "second");
    world.Tick();
    EXPECT_TRUE(Running(effects, "second"));
    EXPECT_EQ(effects.NextScheduled(), "later");
    EXPECT_FALSE(Running(effects, "over"));
    EXPECT_FALSE(Completed(effects, "over"));
}

// The three timers outlast a scene switch, and however many effects run only
// the earliest top-up and the earliest finish are armed.
TEST(EffectsManager, ThreeTimersAtMostAndAllOfThemLastAcrossScenes) {
    std::vector<EffectArgs> list;
    for (int i = 0; i < 20; ++i) {
        list.push_back(Code("code_" + std::to_string(i), R::WOOD, 1, 600 + i, 3600 + i));
    }
    list.push_back(Dated("dated", R::BRICK, 5, 60, kStart + 7200, kStart + 9000));
    EffectsWorld world(list);
    std::vector<std::string> ids;
    for (int i = 0; i < 20; ++i) {
        ids.push_back("code_" + std::to_string(i));
    }
    world.Effects().Trigger(ids);
    world.Tick(30);
    EXPECT_EQ(world.Effects().GetActiveEffects().size(), 20u);
    std::vector<std::string> timers = world.EffectTimers();
    std::sort(timers.begin(), timers.end());
    const std::vector<std::string> three = {"EFFECT_FINISH_EVENT_ID", "EFFECT_REWARD_EVENT_ID",
                                            "EFFECT_SCHEDULE_EVENT_ID"};
    EXPECT_EQ(timers, three);
    EXPECT_EQ(world.Effects().NextToFinish(), "code_0");
    world.Timers().Clear();
    timers = world.EffectTimers();
    std::sort(timers.begin(), timers.end());
    EXPECT_EQ(timers, three);
}

// Running and completed effects, and a running one whose definition is gone,
// survive a save and a restart with their times.
TEST(EffectsManager, RunningAndCompletedEffectsComeBackAfterARestart) {
    EffectsWorld world({Code("long", R::WOOD, 10, 600, 86400), Code("short", R::BRICK, 3, 60, 60)});
    world.Effects().Trigger({"long", "short"});
    world.Tick(120);
    ASSERT_TRUE(Completed(world.Effects(), "short"));
    const Effect before = *world.Effects().GetActiveEffect("long");
    // A saved effect the content no longer defines.
    SaveData data = savetest::ReadSave(world.Run().savePath());
    ActiveEffectData gone{"gone", kStart - 100, kStart + 100000, kStart + 500, {}};
    data.effectsData->activeEffects.push_back(gone);
    savetest::WriteSave(world.Run().savePath(), data);

    world.Restart();
    EffectsManager& effects = world.Effects();
    const Effect* after = effects.GetActiveEffect("long");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->InitTimestamp(), before.InitTimestamp());
    EXPECT_EQ(after->FinishTimestamp(), before.FinishTimestamp());
    EXPECT_EQ(after->RewardTimestamp(), before.RewardTimestamp());
    EXPECT_TRUE(Completed(effects, "short"));
    EXPECT_FALSE(effects.CanTrigger("short"));
    EXPECT_FALSE(effects.CanTrigger("long"));
    EXPECT_FALSE(Running(effects, "gone"));
    const EffectsData saved = effects.SaveData();
    ASSERT_EQ(saved.activeEffects.size(), 2u);
    EXPECT_EQ(saved.activeEffects[0].effectId, "long");
    EXPECT_EQ(saved.activeEffects[1], gone);
    EXPECT_EQ(saved.completeEffects, std::vector<std::string>{"short"});
}

// Definitions the game cannot run are left out with a content error; the rest
// of the map's effects still work, and the first of a duplicated id wins.
TEST(EffectsManager, DefinitionsThatCannotRunAreLeftOut) {
    struct Bad {
        const char* what;
        EffectArgs args;
    };
    auto dated = [](const char* begin, const char* end) {
        EffectArgs a = Dated("bad", R::WOOD, 5, 60, 0, 0);
        a.BeginTypeValue = begin;
        a.FinishTypeValue = end;
        return a;
    };
    auto code = [](const char* duration, int32_t interval) {
        EffectArgs a = Code("bad", R::WOOD, 5, interval, 60);
        a.FinishTypeValue = duration;
        return a;
    };
    const std::vector<Bad> table = {
        {"a start with letters", dated("1767225600x", "1893456000")},
        {"an empty start", dated("", "1893456000")},
        {"a start with a blank", dated(" 1767225600", "1893456000")},
        {"an end that is no number", dated("1767225600", "soon")},
        {"a duration past 32 bits", code("4294967296", 60)},
        {"a fractional duration", code("60.5", 60)},
        {"an interval of 0", code("60", 0)},
        {"a negative interval", code("60", -600)},
    };
    for (const Bad& bad : table) {
        EffectsWorld world({bad.args, Code("good", R::BRICK, 4, 60, 600)});
        EffectsManager& effects = world.Effects();
        effects.Trigger({"bad", "good"});
        EXPECT_FALSE(Running(effects, "bad")) << bad.what;
        EXPECT_TRUE(effects.NextScheduled().empty()) << bad.what;
        EXPECT_TRUE(Running(effects, "good")) << bad.what;
    }
    EffectsWorld world({Code("twice", R::WOOD, 7, 60, 600), Code("twice", R::WOOD, 99, 60, 600)});
    world.Set(R::WOOD, 0);
    world.Effects().Trigger({"twice"});
    world.Tick();
    EXPECT_EQ(world.Have(R::WOOD), 7);
    EXPECT_EQ(world.Effects().GetBonus(R::WOOD), 7);
}

}  // namespace
}  // namespace game

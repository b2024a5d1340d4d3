/*
 * Feeds the HOScoring functions fixed inputs and compares the results with numbers worked out by
 * hand, without booting a game. Functions that return one value go through tables of cases run in
 * a loop, while reward lists are built from small tables of SceneReward rows, because part of
 * their content is drawn at random. The random sources have fixed seeds and are passed into the
 * calls, so adding or moving a call that draws can change what later calls get. The list checks
 * look at sizes, kinds and fixed values, not at which resources were drawn.
 */
#include "engine/core/Random.h"
#include "game/hidden_object/HOScoring.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

// The arithmetic of a play: counts, scores, the cap, and the rewards' number,
// kinds and amounts.
namespace game {
namespace {

using R = Config::Resources;

// Only the main rows in these tests pass a minimum; the other rows keep -1.
SceneReward Reward(R resource, int32_t value, bool main = false, int32_t minValue = -1) {
    SceneReward r;
    r.resource = resource;
    r.value = value;
    r.main = main;
    r.minValue = minValue;
    return r;
}

HOLocation Scoring() {
    HOLocation ho;
    ho.itemScore = 100;
    ho.sceneTime = 180;
    ho.timeScore = 10;
    ho.precisionScore = 500;
    ho.hintScore = 300;
    return ho;
}

TEST(HOScoringTest, ThePlaysArithmeticMatchesItsWorkedCases) {
    engine::Random random(3);
    const HOLocation ho = Scoring();
    struct Case {
        const char* what;
        std::function<int32_t()> value;
        int32_t expected;
    };
    // Rows hold lambdas, so nothing is computed until the loop below calls them; those that
    // capture by reference need ho and random to stay alive until then. The best play's 9800
    // equals 100 x (1 + ... + 12) = 7800, plus 10 x (180 - 60) = 1200, plus 500 and 300. Both time
    // rows fit 10 x (remaining - 60): 120 s left gives 600, and -19 held at 0 gives -600. A
    // negative hint or precision part counts as 0, so 2000 - 600 + 0 + 40 is 1440.
    const std::vector<Case> cases = {
        {"best play of 12 items", [&] { return HOScoring::MaxAvailableScore(ho, 12); }, 9800},
        {"finished in 61 s",
         [&] { return HOScoring::GetTimeScore(10, 180, HOScoring::RemainingSeconds(181 - 61)); },
         600},
        {"finished in 200 s: the rest is 0, the score negative",
         [&] { return HOScoring::GetTimeScore(10, 180, HOScoring::RemainingSeconds(181 - 200)); },
         -600},
        {"two hints from 300", [] { return HOScoring::FinalScore(0, 0, 100, -20).hintScore; }, 100},
        {"five misses from 30", [] { return HOScoring::FinalScore(0, 0, 100, -20).precisionScore; },
         0},
        {"the parts add up, a negative time score included",
         [] { return HOScoring::FinalScore(2000, -600, -100, 40).score; }, 1440},
        {"f 0.5 exactly: base - 2", [] { return HOScoring::RewardCount(5, 0.5f); }, 3},
        {"f 0.75 exactly: base - 1", [] { return HOScoring::RewardCount(5, 0.75f); }, 4},
        {"f just over 0.75: base", [] { return HOScoring::RewardCount(5, 0.7501f); }, 5},
        {"f 0.25 with a collection item", [] { return HOScoring::RewardCount(4, 0.25f); }, 1},
        {"main currency 200 at f 0.95", [] { return HOScoring::MainCurrencyLine(200, 0.95f); },
         200},
        {"main currency 200 at f 0.3", [] { return HOScoring::MainCurrencyLine(200, 0.3f); }, 80},
        {"WOOD 3 at f 0.1",
         [&] { return HOScoring::RewardAmount(Reward(R::WOOD, 3), 0.1f, random); }, 1},
        {"the main-currency line keeps its value",
         [&] { return HOScoring::RewardAmount(Reward(R::MAIN_CURRENCY, 80), 0.1f, random); }, 80},
        {"WOOD 2 at multiplier 4",
         [] { return HOScoring::Multiply(2, HOScoring::RewardMultiplier(4)); }, 8},
        {"multiplier 1 multiplies by 1", [] { return HOScoring::RewardMultiplier(1); }, 1},
        {"tutorial cap at a first star of 1000", [] { return HOScoring::TutorialCap(1500, 1000); },
         990},
        {"a score under the cap stays", [] { return HOScoring::TutorialCap(700, 1000); }, 700},
        {"halves round to even: 2.5", [] { return HOScoring::RoundHalfEven(2.5); }, 2},
        {"halves round to even: 7.5", [] { return HOScoring::RoundHalfEven(7.5); }, 8},
        {"halves round to even: -2.5", [] { return HOScoring::RoundHalfEven(-2.5); }, -2},
    };
    // The row's text goes into the failure message, since the lambda alone would not show which
    // case broke.
    for (const Case& c : cases) {
        EXPECT_EQ(c.value(), c.expected) << c.what;
    }
    // Content without scoring values gives no share instead of a division by 0.
    EXPECT_EQ(HOScoring::Fraction(500, 0), 0.0f);
}

TEST(HOScoringTest, ItemCountsGrowAQuarterOfTheSpreadPerStarUpToTheMaximum) {
    struct Case {
        int32_t min, max, stars, expected;
    };
    // The expected counts fit min + (max - min) x stars / 4 rounded down, with stars held at 4:
    // 10-13 at one star is 10.75, so 10, and 8-16 at five stars stays 16.
    const Case cases[] = {{8, 16, 0, 8},  {8, 16, 1, 10}, {8, 16, 2, 12},  {8, 16, 3, 14},
                          {8, 16, 4, 16}, {8, 16, 5, 16}, {10, 13, 1, 10}, {6, 10, 3, 9}};
    for (const Case& c : cases) {
        EXPECT_EQ(HOScoring::GetItemCount(c.stars, c.min, c.max), c.expected)
            << c.min << "-" << c.max << " at " << c.stars;
    }
}

TEST(HOScoringTest, RewardsListTheMainRewardTheCurrencyLineThenDistinctResources) {
    // Five rewards are due and the table has four kinds beside main currency, so the three places
    // left over can be filled differently from round to round.
    const std::vector<SceneReward> table = {Reward(R::MAIN_CURRENCY, 60, true, 30),
                                            Reward(R::WOOD, 4), Reward(R::BRICK, 3),
                                            Reward(R::PAINT, 2), Reward(R::SPECIAL_CURRENCY, 1)};
    engine::Random random(11);
    for (int round = 0; round < 20; ++round) {
        std::vector<SceneReward> list = HOScoring::GetPlayerRewards(table, 5, 0.3f, random);
        // Asserted, not just expected, because the indexing below would read past the end of a
        // shorter list.
        ASSERT_EQ(list.size(), 5u);
        EXPECT_TRUE(list[0].main);
        EXPECT_EQ(list[0].minValue, 30);
        EXPECT_EQ(list[1].resource, R::MAIN_CURRENCY);
        EXPECT_FALSE(list[1].main);
        EXPECT_EQ(list[1].value, 24);  // round(6 + 0.3 x 60)
        // A set drops repeats, so three entries in it mean that the three drawn rewards were all
        // different.
        std::set<R> others;
        for (size_t i = 2; i < list.size(); ++i) {
            EXPECT_NE(list[i].resource, R::MAIN_CURRENCY);
            EXPECT_FALSE(list[i].main);
            others.insert(list[i].resource);
        }
        EXPECT_EQ(others.size(), 3u) << "no resource twice";
    }
    // One reward due and a main one: the list is longer than asked.
    EXPECT_EQ(HOScoring::GetPlayerRewards(table, 1, 0.1f, random).size(), 2u);

    // A main reward is drawn from its minimum up to, not including, its value.
    std::set<int32_t> drawn;
    // With three possible amounts, 200 draws make it practically certain that each one turns up,
    // and comparing the exact set also catches a stray 2 or 6.
    for (int i = 0; i < 200; ++i) {
        drawn.insert(HOScoring::RewardAmount(Reward(R::MAIN_CURRENCY, 6, true, 3), 0.5f, random));
    }
    EXPECT_EQ(drawn, (std::set<int32_t>{3, 4, 5}));
}

TEST(HOScoringTest, ATableTooSmallForItsRewardsStopsInsteadOfDrawingForever) {
    engine::Random random(5);
    // Three resources, five rewards due: the two main-currency entries and the
    // other two resources, then nothing is left to add.
    const std::vector<SceneReward> small = {Reward(R::MAIN_CURRENCY, 60, true, 30),
                                            Reward(R::WOOD, 4), Reward(R::BRICK, 3)};
    std::vector<SceneReward> list = HOScoring::GetPlayerRewards(small, 5, 1.0f, random);
    ASSERT_EQ(list.size(), 4u);
    // By the sum used above the line would be 6 + 60 = 66 at a share of 1.0; the expected 60 shows
    // that it is capped at the row's own value.
    EXPECT_EQ(list[1].value, 60);

    // Without a main-currency row there is no main-currency line.
    const std::vector<SceneReward> noCoins = {Reward(R::WOOD, 4), Reward(R::BRICK, 3)};
    list = HOScoring::GetPlayerRewards(noCoins, 2, 0.5f, random);
    ASSERT_EQ(list.size(), 2u);
    for (const SceneReward& r : list) {
        EXPECT_NE(r.resource, R::MAIN_CURRENCY);
    }
}

}  // namespace
}  // namespace game

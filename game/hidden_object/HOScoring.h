#pragma once

#include "game/content/records/LocationRecords.h"
#include "game/content/records/SceneRecords.h"

#include <cstdint>
#include <vector>

namespace engine {
class Random;
}

namespace game {

// The arithmetic of one hidden-object play: item count, time score, the
// maximum score, the tutorial cap, and the number, kinds and amounts of the
// rewards. Every rounding goes to the nearest whole number, halves to the
// even neighbour.
class HOScoring {
public:
    // The combo bonus never passes this; it also caps the maximum score's steps.
    static constexpr int32_t MAX_BONUS = 9;
    // Seconds the time score grants on top of the time left, before the
    // scene's time is taken off.
    static constexpr int32_t TIME_SCORE_GRACE = 120;
    static constexpr float TUTORIAL_CAP_SHARE = 0.99f;
    static constexpr float MAIN_CURRENCY_BASE_SHARE = 0.1f;
    static constexpr float MAIN_CURRENCY_TOP_SHARE = 0.9f;
    // Rewards of a play without a collection item; one fewer with one.
    static constexpr int32_t BASE_REWARDS = 5;

    static int32_t RoundHalfEven(double value);

    // Items a play asks for at this many stars: from the minimum at 0 stars up
    // by a quarter of the spread per star, never above the maximum.
    static int32_t GetItemCount(int32_t stars, int32_t itemCountMin, int32_t itemCountMax);
    // The best possible score of a play of `itemCount` items.
    static int32_t MaxAvailableScore(const HOLocation& location, int32_t itemCount);
    // Points for the time left: negative once the play took about two minutes.
    static int32_t GetTimeScore(int32_t timeScore, int32_t sceneTime, int32_t remainingTime);
    // The timer's rest as the time score counts it: rounded, at least 0.
    static int32_t RemainingSeconds(float timerSeconds);
    // The parts of a finished search's score: hint and precision points never
    // count below 0, the time score may.
    struct ScoreParts {
        int32_t itemScore = 0;
        int32_t timeScore = 0;
        int32_t hintScore = 0;
        int32_t precisionScore = 0;
        int32_t score = 0;
    };
    static ScoreParts FinalScore(int32_t itemScore, int32_t timeScore, int32_t hintScore,
                                 int32_t precisionScore);
    // The first tutorial play stays below the first star.
    static int32_t TutorialCap(int32_t score, int32_t firstThreshold);

    // The play's share of the maximum; 0 when the maximum is 0 or less (content
    // without scoring values), so a play of such a location gets the fewest rewards.
    static float Fraction(int32_t score, int32_t maxAvailableScore);
    static int32_t RewardCount(int32_t base, float fraction);
    // The main-currency line: from a tenth of v at share 0 to all of v at 0.9.
    static int32_t MainCurrencyLine(int32_t value, float fraction);
    // A main reward is drawn from [minValue, value); the main-currency line
    // keeps its value; any other reward scales with the share, at least 1.
    static int32_t RewardAmount(const SceneReward& reward, float fraction, engine::Random& random);
    // Rewards are multiplied from a combo multiplier of 2 on.
    static int32_t RewardMultiplier(int32_t comboMultiplier);
    static int32_t Multiply(int32_t amount, int32_t multiplier);

    // The rewards of a play: a copy of the first main reward, the main-currency
    // line, then rewards of other resources drawn from the table until `count`
    // are listed. The draw stops early when no resource of the table is left
    // unlisted, and a table without a main-currency row has no such line; both
    // are content errors and are logged.
    static std::vector<SceneReward> GetPlayerRewards(const std::vector<SceneReward>& table,
                                                     int32_t count, float fraction,
                                                     engine::Random& random);
};

}  // namespace game

/*
 * Turns the results of one hidden-object play into a score and a list of rewards, using static
 * functions that keep no state. The finished score divided by the best possible one gives the
 * fraction that sets how many rewards are paid and how large they are. GetPlayerRewards chooses
 * the resources, and RewardAmount turns one listed row into an amount. Score sums and products are
 * formed in 64 bits and then clamped to int32_t, so large content values stop at the limit instead
 * of wrapping.
 */
#include "game/hidden_object/HOScoring.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

bool Listed(const std::vector<SceneReward>& list, Config::Resources resource) {
    return std::any_of(list.begin(), list.end(),
                       [resource](const SceneReward& r) { return r.resource == resource; });
}

}  // namespace

// NaN and infinity give 0. A tie is settled by the parity of the floor: 2.5 has floor 2 and stays
// 2, 3.5 has floor 3 and becomes 4, and -2.5 has floor -3 and becomes -2.
int32_t HOScoring::RoundHalfEven(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    const double lower = std::floor(value);
    const double rest = value - lower;
    double rounded = lower;
    if (rest > 0.5) {
        rounded = lower + 1.0;
    } else if (rest == 0.5) {
        rounded = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    }
    // Converting a double beyond the int64_t range is undefined, so the value is clamped before
    // the cast, and Saturate then narrows it to 32 bits.
    return Saturate(static_cast<int64_t>(std::clamp(rounded, -9.0e18, 9.0e18)));
}

int32_t HOScoring::GetItemCount(int32_t stars, int32_t itemCountMin, int32_t itemCountMax) {
    const float spread = static_cast<float>(itemCountMax - itemCountMin);
    // With 10 to 15 items and 3 stars this is 5 * 0.25 * 3 + 10 = 13.75, floored to 13. Four stars
    // reach the maximum, and the cap below holds it there for more.
    const float count =
        spread * 0.25f * static_cast<float>(stars) + static_cast<float>(itemCountMin);
    const auto floored = static_cast<int32_t>(std::floor(count));
    return std::max(0, std::min(itemCountMax, floored));
}

int32_t HOScoring::MaxAvailableScore(const HOLocation& location, int32_t itemCount) {
    int64_t sum = 0;
    for (int32_t k = 1; k <= itemCount; ++k) {
        // The k-th item counts k times until the bonus cap: 11 items at 100 points give (45 + 9 +
        // 9) * 100 = 6300.
        sum += static_cast<int64_t>(location.itemScore) * std::min(k, MAX_BONUS);
    }
    sum += static_cast<int64_t>(location.sceneTime) * location.timeScore;
    sum += location.precisionScore;
    sum += location.hintScore;
    return Saturate(sum);
}

int32_t HOScoring::GetTimeScore(int32_t timeScore, int32_t sceneTime, int32_t remainingTime) {
    // With 10 points per second, a scene time of 600 and 500 seconds left, this is 10 * (500 - 600
    // + 120) = 200. At 480 seconds left it reaches 0.
    return Saturate(static_cast<int64_t>(timeScore) *
                    (static_cast<int64_t>(remainingTime) - sceneTime + TIME_SCORE_GRACE));
}

int32_t HOScoring::RemainingSeconds(float timerSeconds) {
    return std::max(0, RoundHalfEven(timerSeconds));
}

HOScoring::ScoreParts HOScoring::FinalScore(int32_t itemScore, int32_t timeScore, int32_t hintScore,
                                            int32_t precisionScore) {
    ScoreParts parts;
    parts.itemScore = itemScore;
    parts.timeScore = timeScore;
    parts.hintScore = std::max(0, hintScore);
    parts.precisionScore = std::max(0, precisionScore);
    parts.score = Saturate(static_cast<int64_t>(parts.itemScore) + parts.timeScore +
                           parts.hintScore + parts.precisionScore);
    return parts;
}

int32_t HOScoring::TutorialCap(int32_t score, int32_t firstThreshold) {
    // A threshold of 1000 caps the score at 990, and a lower score passes unchanged.
    return std::min(score, RoundHalfEven(static_cast<float>(firstThreshold) * TUTORIAL_CAP_SHARE));
}

float HOScoring::Fraction(int32_t score, int32_t maxAvailableScore) {
    if (maxAvailableScore <= 0) {
        engine::Log::Error("content: a location's best possible score is {}; its rewards use 0",
                           maxAvailableScore);
        return 0.0f;
    }
    return static_cast<float>(score) / static_cast<float>(maxAvailableScore);
}

int32_t HOScoring::RewardCount(int32_t base, float fraction) {
    // The upper bounds are inclusive. With a base of 5, a fraction of 0.25 gives 2 rewards, 0.5
    // gives 3, 0.75 gives 4 and anything above gives 5. A negative fraction lands in the first
    // case.
    if (fraction <= 0.25f) {
        return base - 3;
    }
    if (fraction <= 0.5f) {
        return base - 2;
    }
    if (fraction <= 0.75f) {
        return base - 1;
    }
    return base;
}

int32_t HOScoring::MainCurrencyLine(int32_t value, float fraction) {
    const auto v = static_cast<float>(value);
    // For a value of 200 and a fraction of 0.5 this is 20 + 100 = 120.
    return RoundHalfEven(v * MAIN_CURRENCY_BASE_SHARE +
                         std::min(fraction, MAIN_CURRENCY_TOP_SHARE) * v);
}

int32_t HOScoring::RewardAmount(const SceneReward& reward, float fraction, engine::Random& random) {
    if (reward.main) {
        return random.Range(reward.minValue, reward.value);
    }
    // GetPlayerRewards has already scaled this line through MainCurrencyLine, and scaling it here
    // would apply the fraction twice.
    if (reward.resource == Config::Resources::MAIN_CURRENCY) {
        return reward.value;
    }
    return std::max(1, RoundHalfEven(fraction * static_cast<float>(reward.value)));
}

int32_t HOScoring::RewardMultiplier(int32_t comboMultiplier) {
    return comboMultiplier >= 2 ? comboMultiplier : 1;
}

int32_t HOScoring::Multiply(int32_t amount, int32_t multiplier) {
    return Saturate(static_cast<int64_t>(amount) * multiplier);
}

std::vector<SceneReward> HOScoring::GetPlayerRewards(const std::vector<SceneReward>& table,
                                                     int32_t count, float fraction,
                                                     engine::Random& random) {
    std::vector<SceneReward> list;
    auto main =
        std::find_if(table.begin(), table.end(), [](const SceneReward& r) { return r.main; });
    // The main row and the currency line are added whatever the count is, so a count of 1 can
    // still return two rewards.
    if (main != table.end()) {
        list.push_back(*main);
    }
    auto currency = std::find_if(table.begin(), table.end(), [](const SceneReward& r) {
        return r.resource == Config::Resources::MAIN_CURRENCY;
    });
    if (currency != table.end()) {
        SceneReward line;
        line.resource = Config::Resources::MAIN_CURRENCY;
        line.value = MainCurrencyLine(currency->value, fraction);
        list.push_back(line);
    } else {
        engine::Log::Error("content: a location's reward table has no MAIN_CURRENCY row");
    }
    while (static_cast<int32_t>(list.size()) < count) {
        // Repeated resources are rejected below, so without this test the loop would spin forever
        // once the table's resources are all listed. It also ends the loop for an empty table,
        // before an index is drawn.
        const bool anyLeft = std::any_of(table.begin(), table.end(), [&](const SceneReward& r) {
            return !Listed(list, r.resource);
        });
        if (!anyLeft) {
            engine::Log::Error(
                "content: a location's reward table runs out of resources at {} of {} rewards",
                list.size(), count);
            break;
        }
        const SceneReward& drawn =
            table[static_cast<size_t>(random.Range(0, static_cast<int>(table.size())))];
        if (Listed(list, drawn.resource)) {
            continue;
        }
        SceneReward copy;
        copy.resource = drawn.resource;
        copy.value = drawn.value;
        list.push_back(copy);
    }
    return list;
}

}  // namespace game

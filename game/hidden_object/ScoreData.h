#pragma once

#include <cstdint>
#include <string>

namespace game {

// The result of one hidden-object play, handed to the summary window; not saved.
struct ScoreData {
    int32_t MaxAvailableScore = 0;
    int32_t OldTotalScore = 0;
    int32_t Score = 0;
    int32_t OldScore = 0;
    int32_t ItemScore = 0;
    int32_t TimeScore = 0;
    int32_t HintScore = 0;
    int32_t PrecisionScore = 0;
    int32_t OldLeaderboardPlace = 0;
    int32_t NewLeaderboardPlace = 0;
    bool AddedNormalBook = false;
    bool AddedSpecialBook = false;
    std::string WheelOfFortuneId;
    int32_t WheelOfFortuneAds = 0;

    bool operator==(const ScoreData&) const = default;
};

}  // namespace game

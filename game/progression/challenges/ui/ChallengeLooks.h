#pragma once

#include "game/progression/challenges/ChallengeManager.h"

#include <vector>

namespace game {

// The looks of the summary window per challenge, as the game ships them:
// the text colour and the sparkle over the stars.
class ChallengeLooks {
public:
    static std::vector<ChallengeManager::ChallengeGraphic> Shipped();
};

}  // namespace game

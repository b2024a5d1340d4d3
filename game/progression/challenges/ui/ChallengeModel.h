#pragma once

#include "game/progression/challenges/ChallengeManager.h"

namespace game {

// One row of the challenge list: a location of the challenge in its slot.
struct ChallengeModel {
    Challenge challenge;
    ChallengeLocation location;
    ChallengeManager::ChallengeType type = ChallengeManager::ChallengeType::NONE;
};

}  // namespace game

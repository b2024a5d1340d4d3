#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class Random;
}

namespace game::Orvo {

class Puzzle;

// Scrambles a puzzle's pieces once, right after they are made. Its draws
// come from the puzzle run's own stream.
class PuzzlesMixer : public engine::Component {
public:
    virtual void Shuffle(const std::vector<engine::Ref<Puzzle>>& puzzles,
                         engine::Random& random) = 0;
};

}  // namespace game::Orvo

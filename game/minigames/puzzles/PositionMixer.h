#pragma once

#include "game/minigames/puzzles/PuzzlesMixer.h"

namespace game::Orvo {

// Exchanges the pieces' places (rotations stay): a forward pass of random
// exchanges, then a backward one that always moves every piece it reaches.
class PositionMixer : public PuzzlesMixer {
public:
    void Shuffle(const std::vector<engine::Ref<Puzzle>>& puzzles, engine::Random& random) override;
};

}  // namespace game::Orvo

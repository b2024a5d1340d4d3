#pragma once

#include "game/minigames/puzzles/PuzzlesMixer.h"

namespace game::Orvo {

// Turns piece j by (360 div n) x (j + k) with the k's a random arrangement of
// 0 to n - 1, so every piece stands in a place of its own.
class RotationMixer : public PuzzlesMixer {
public:
    void Shuffle(const std::vector<engine::Ref<Puzzle>>& puzzles, engine::Random& random) override;
};

}  // namespace game::Orvo

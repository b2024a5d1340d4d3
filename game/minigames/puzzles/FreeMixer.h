#pragma once

#include "game/minigames/puzzles/PuzzlesMixer.h"

namespace game::Orvo {

// Scatters the pieces over the screen, each fully on it, and with _rotateBy
// set turns each by a random multiple of it.
class FreeMixer : public PuzzlesMixer {
public:
    int _rotateBy = 90;

    void Shuffle(const std::vector<engine::Ref<Puzzle>>& puzzles, engine::Random& random) override;
};

}  // namespace game::Orvo

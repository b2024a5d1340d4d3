/*
 * Deals each piece a different multiple of the step at random and adds the piece's own multiple to
 * it.
 */
#include "game/minigames/puzzles/RotationMixer.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/minigames/puzzles/Puzzle.h"

namespace game::Orvo {

void RotationMixer::Shuffle(const std::vector<engine::Ref<Puzzle>>& puzzles,
                            engine::Random& random) {
    const int n = static_cast<int>(puzzles.size());
    if (n == 0) {
        return;
    }
    // Whole-number division: 7 pieces give steps of 51 degrees.
    const int step = 360 / n;
    std::vector<int> free;
    for (int i = 0; i < n; ++i) {
        free.push_back(i * step);
    }
    for (int j = 0; j < n; ++j) {
        // The draw is made even for a piece that is gone, so its multiple is used up too.
        int pick = random.Range(0, static_cast<int>(free.size()));
        int angle = free[static_cast<size_t>(pick)];
        free.erase(free.begin() + pick);
        if (Puzzle* p = puzzles[static_cast<size_t>(j)].Get()) {
            p->transform()->SetRotation(static_cast<float>(step * j + angle));
        }
    }
}

}  // namespace game::Orvo

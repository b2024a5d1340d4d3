/*
 * Mixes the pieces by swapping their positions in two passes over the list, with partners drawn
 * from the caller's random source.
 */
#include "game/minigames/puzzles/PositionMixer.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/minigames/puzzles/Puzzle.h"

namespace game::Orvo {

namespace {

// Uniform over a..b; a when b is below a.
int Between(engine::Random& random, int a, int b) {
    return random.Range(a, b + 1);
}

void ExchangePositions(const std::vector<engine::Ref<Puzzle>>& puzzles, int i, int j) {
    Puzzle* a = puzzles[static_cast<size_t>(i)].Get();
    Puzzle* b = puzzles[static_cast<size_t>(j)].Get();
    if (a == nullptr || b == nullptr || a == b) {
        return;
    }
    engine::Vec3 pa = a->transform()->position();
    a->transform()->SetPosition(b->transform()->position());
    b->transform()->SetPosition(pa);
}

}  // namespace

void PositionMixer::Shuffle(const std::vector<engine::Ref<Puzzle>>& puzzles,
                            engine::Random& random) {
    const int n = static_cast<int>(puzzles.size());
    for (int i = 0; i < n; ++i) {
        // With four pieces the partners are 0..2, 1..2, 2 and 3 itself, so this pass leaves the
        // last piece alone.
        ExchangePositions(puzzles, i, Between(random, i, n - 2));
    }
    for (int k = n - 1; k >= 0; --k) {
        // The partner lies below k and so is another index; only k = 0 draws itself, which changes
        // nothing.
        ExchangePositions(puzzles, k, Between(random, 0, k - 1));
    }
}

}  // namespace game::Orvo

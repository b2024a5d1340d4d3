/*
 * Plays a piece's turn as a tween from 0 to 1 whose callback works out the angle, so the direction
 * and size of the turn are settled once, at the start. Each running turn is kept in _tweens under
 * its piece until it completes or OnDestroy kills it.
 */
#include "game/minigames/puzzles/RotationAnimator.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/minigames/puzzles/Puzzle.h"
#include "game/minigames/puzzles/PuzzleMath.h"

namespace game::Orvo {

void RotationAnimator::Rotate(Puzzle& puzzle, int eulerAngle) {
    engine::Transform* t = puzzle.transform();
    const float from = NormalizeAngle(t->rotation());
    // Rounding first keeps the end angle whole: at 89.6 with a turn of 90, start is 90, target 180
    // and delta 90.4.
    const int start = RoundHalfEven(from);
    const float target = NormalizeAngle(static_cast<float>(start + eulerAngle));
    // The short way round, as an Euler tween takes it.
    float delta = NormalizeAngle(target - from);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    const Puzzle* key = &puzzle;
    engine::Ref<RotationAnimator> self(this);
    engine::Ref<engine::Transform> piece(t);
    engine::Tween& tween =
        engine::Tweens::Value(t, 0.0f, 1.0f, _duration, [piece, from, delta](float v) {
            if (engine::Transform* tr = piece.Get()) {
                tr->SetRotation(from + delta * v);
            }
        });
    tween.SetEase(_ease).OnComplete([self, key, piece, target] {
        if (engine::Transform* tr = piece.Get()) {
            tr->SetRotation(target);
        }
        if (RotationAnimator* s = self.Get()) {
            // The entry goes before the dispatch, so a listener that turns this piece again keeps
            // its new entry.
            s->_tweens.erase(key);
            s->OnRotationComplete.Dispatch();
        }
    });
    _tweens[key] = tween.Handle();
}

void RotationAnimator::OnDestroy() {
    for (auto& [piece, tween] : _tweens) {
        tween.Kill();
    }
    _tweens.clear();
}

}  // namespace game::Orvo

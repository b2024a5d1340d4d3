/*
 * Slides pieces with one move tween each, kept in _tweens under the piece until the slide
 * completes or OnDestroy kills it.
 */
#include "game/minigames/puzzles/SnapAnimator.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Transform.h"
#include "game/minigames/puzzles/Puzzle.h"

namespace game::Orvo {

void SnapAnimator::Snap(Puzzle& puzzle, engine::Vec3 position) {
    const Puzzle* key = &puzzle;
    engine::Ref<SnapAnimator> self(this);
    engine::Tween& tween = engine::Tweens::Move(puzzle.transform(), position, _duration);
    tween.SetEase(_ease).OnComplete([self, key] {
        if (SnapAnimator* s = self.Get()) {
            // The entry goes before the dispatch, so a listener that snaps this piece again keeps
            // its new entry.
            s->_tweens.erase(key);
            s->OnSnapComplete.Dispatch();
        }
    });
    _tweens[key] = tween.Handle();
}

void SnapAnimator::OnDestroy() {
    for (auto& [piece, tween] : _tweens) {
        tween.Kill();
    }
    _tweens.clear();
}

}  // namespace game::Orvo

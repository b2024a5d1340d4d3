#pragma once

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "game/minigames/puzzles/PuzzleRotator.h"

#include <map>

namespace game::Orvo {

// Turns a piece from its angle rounded to a whole degree (halves to even) by
// the given angle, the short way round, and ends on the whole target angle
// (0 to 360); OnRotationComplete follows each turn's end.
class RotationAnimator : public PuzzleRotator {
public:
    float _duration = 0.5f;
    engine::EaseType _ease = engine::EaseType::Linear;

    void Rotate(Puzzle& puzzle, int eulerAngle) override;
    size_t running() const { return _tweens.size(); }

protected:
    void OnDestroy() override;

private:
    std::map<const Puzzle*, engine::TweenHandle> _tweens;
};

}  // namespace game::Orvo

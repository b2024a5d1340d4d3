#pragma once

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "game/minigames/puzzles/PuzzleSnapper.h"

#include <map>

namespace game::Orvo {

// Slides a piece to its position; OnSnapComplete follows each slide's end.
class SnapAnimator : public PuzzleSnapper {
public:
    float _duration = 0.5f;
    engine::EaseType _ease = engine::EaseType::Linear;

    void Snap(Puzzle& puzzle, engine::Vec3 position) override;
    // Slides still running.
    size_t running() const { return _tweens.size(); }

protected:
    void OnDestroy() override;

private:
    std::map<const Puzzle*, engine::TweenHandle> _tweens;
};

}  // namespace game::Orvo

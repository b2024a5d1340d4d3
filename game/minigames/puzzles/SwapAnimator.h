#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/minigames/puzzles/PuzzlesSwapper.h"

#include <cstdint>
#include <map>

namespace game::Orvo {

// Moves two pieces along the line between them in opposite directions,
// pushed off the line to opposite sides by a curve read over the swap's
// elapsed time, and ends with each exactly on the other's start.
class SwapAnimator : public PuzzlesSwapper {
public:
    struct SwapDescriptor {
        engine::Ref<Puzzle> PuzzleA;
        engine::Ref<Puzzle> PuzzleB;
        engine::Vec2 StartPosition;  // A's when the swap began
        engine::Vec2 EndPosition;    // B's when the swap began
        // A turn about z by the angle of the line from A to B.
        engine::Affine2 RotationMatrix;
    };

    engine::AnimationCurve _curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.0f);
    float _curveMultiplier = 1.0f;
    float _duration = 0.5f;
    engine::EaseType _ease = engine::EaseType::Linear;
    bool _flipHorizontally = false;
    bool _flipVertically = false;
    engine::Keyframe _firstKeyframe;
    engine::Keyframe _lastKeyframe;

    void Swap(Puzzle& puzzleA, Puzzle& puzzleB) override;
    size_t running() const { return _descriptors.size(); }

protected:
    void OnDestroy() override;

private:
    void UpdateSwap(const SwapDescriptor& d, float value, double elapsed) const;
    void CompleteSwap(uint64_t id);

    struct Running {
        SwapDescriptor descriptor;
        engine::TweenHandle tween;
    };
    std::map<uint64_t, Running> _descriptors;
    uint64_t nextId_ = 0;
};

}  // namespace game::Orvo

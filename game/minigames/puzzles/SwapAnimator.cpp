/*
 * Runs each swap as one tween that drives both pieces. Swap records the two starts and the
 * direction between them under a fresh id, UpdateSwap places the pieces on each step, and
 * CompleteSwap sets the exact end positions and signals. The tween callbacks carry only the id, so
 * they do nothing once its entry has left _descriptors.
 */
#include "game/minigames/puzzles/SwapAnimator.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Transform.h"
#include "game/minigames/puzzles/Puzzle.h"

#include <cmath>

namespace game::Orvo {

void SwapAnimator::Swap(Puzzle& puzzleA, Puzzle& puzzleB) {
    engine::Vec3 a = puzzleA.transform()->position();
    engine::Vec3 b = puzzleB.transform()->position();
    // The angle turns the curve's upward push into one square to the line from A to B, whatever
    // way the line runs.
    float angle = std::atan2(b.y - a.y, b.x - a.x) * engine::kRadToDeg;
    SwapDescriptor d{&puzzleA, &puzzleB, a.xy(), b.xy(),
                     engine::Affine2::Trs({0.0f, 0.0f}, angle, {1.0f, 1.0f})};
    // The first and last key times bound the stretch of the curve that UpdateSwap reads.
    if (!_curve.empty()) {
        _firstKeyframe = _curve.keys().front();
        _lastKeyframe = _curve.keys().back();
    }
    const uint64_t id = ++nextId_;
    engine::Ref<SwapAnimator> self(this);
    engine::Tween& tween = engine::Tweens::Value(this, 0.0f, 1.0f, _duration, [self, id](float v) {
        SwapAnimator* s = self.Get();
        if (s == nullptr) {
            return;
        }
        auto it = s->_descriptors.find(id);
        if (it == s->_descriptors.end()) {
            return;
        }
        engine::Tween* t = it->second.tween.Get();
        // The eased value moves the pieces along the line, while elapsed time reads the curve, so
        // the ease does not bend the push. Without a live tween the curve is read at its end.
        s->UpdateSwap(it->second.descriptor, v, t != nullptr ? t->elapsed() : s->_duration);
    });
    tween.SetEase(_ease).OnComplete([self, id] {
        if (SwapAnimator* s = self.Get()) {
            s->CompleteSwap(id);
        }
    });
    _descriptors[id] = {d, tween.Handle()};
}

void SwapAnimator::UpdateSwap(const SwapDescriptor& d, float value, double elapsed) const {
    Puzzle* a = d.PuzzleA.Get();
    Puzzle* b = d.PuzzleB.Get();
    if (a == nullptr || b == nullptr) {
        return;
    }
    const float first = _firstKeyframe.time;
    const float last = _lastKeyframe.time;
    // Elapsed time is mapped onto the key times: 0.125 s of 0.5 s with keys from 0 to 1 gives
    // 0.25, or 0.75 when flipped horizontally.
    float t =
        first + static_cast<float>(_duration > 0 ? elapsed / _duration : 1.0) * (last - first);
    if (_flipHorizontally) {
        t = last - t;
    }
    const float c = (_curve.empty() ? 0.0f : _curve.Evaluate(t)) * _curveMultiplier;
    const engine::Vec2 offA = d.RotationMatrix.ApplyVector({0.0f, c});
    const engine::Vec2 offB = d.RotationMatrix.ApplyVector({0.0f, -c});
    const float s = _flipVertically ? -1.0f : 1.0f;
    const engine::Vec2 line = d.EndPosition - d.StartPosition;
    // With A at (0, 0), B at (4, 0), a value of 0.25 and a push of 1, A stands at (1, 1) and B at
    // (3, -1).
    engine::Vec2 pa = d.StartPosition + line * engine::Clamp01(value) + offA * s;
    engine::Vec2 pb = d.StartPosition + line * engine::Clamp01(1.0f - value) + offB * s;
    a->transform()->SetPosition({pa.x, pa.y, 0.0f});
    b->transform()->SetPosition({pb.x, pb.y, 0.0f});
}

void SwapAnimator::CompleteSwap(uint64_t id) {
    auto it = _descriptors.find(id);
    if (it == _descriptors.end()) {
        return;
    }
    // The descriptor is copied because the erase destroys the entry it lives in.
    const SwapDescriptor d = it->second.descriptor;
    _descriptors.erase(it);
    // Exactly on each other's starts: start + (end - start) x 1 in floats can
    // miss by a rounding step, and a solved swap puzzle compares with zero.
    if (Puzzle* a = d.PuzzleA.Get()) {
        a->transform()->SetPosition({d.EndPosition.x, d.EndPosition.y, 0.0f});
    }
    if (Puzzle* b = d.PuzzleB.Get()) {
        b->transform()->SetPosition({d.StartPosition.x, d.StartPosition.y, 0.0f});
    }
    OnSwapComplete.Dispatch();
}

void SwapAnimator::OnDestroy() {
    for (auto& [id, running] : _descriptors) {
        running.tween.Kill();
    }
    _descriptors.clear();
}

}  // namespace game::Orvo

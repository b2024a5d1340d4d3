/*
 * Evaluates values over time as a cubic Hermite curve through keys kept in time order. The
 * constructor sorts and AddKey inserts in place, because Evaluate finds its segment by binary
 * search and needs that order. Tangents are slopes (value per unit of time), so evaluation scales
 * them by the length of the segment.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe key) {
    // Keys at an equal time stay in the order they were added, as the constructor's stable sort
    // also leaves them.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    keys_.insert(it, key);
}

void AnimationCurve::SetLinearTangents() {
    for (size_t i = 0; i + 1 < keys_.size(); ++i) {
        float dt = keys_[i + 1].time - keys_[i].time;
        float slope = dt != 0.0f ? (keys_[i + 1].value - keys_[i].value) / dt : 0.0f;
        keys_[i].outTangent = slope;
        keys_[i + 1].inTangent = slope;
    }
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) {
        return 0.0f;
    }
    if (time <= keys_.front().time) {
        return keys_.front().value;
    }
    if (time >= keys_.back().time) {
        return keys_.back().value;
    }
    // The early returns leave time strictly between the first and last key, so the key found has a
    // predecessor and it - 1 is valid.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0.0f) {
        return b.value;
    }
    // Infinite tangents mean a step, as curve editors write them.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) {
        return a.value;
    }
    // Keys (0, 0) and (2, 10) with both tangents 5, at time 1: s = 0.5, the weights are 0.5,
    // 0.125, 0.5 and -0.125, the tangent terms cancel and the result is 5.
    float s = (time - a.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine

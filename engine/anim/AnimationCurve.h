#pragma once

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// Piecewise cubic Hermite curve through keys sorted by time; clamped to the
// first and last key outside their range.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Straight line (tangents set to its slope).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    void AddKey(Keyframe key);
    // Tangents that make each segment linear between its keys.
    void SetLinearTangents();

    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine

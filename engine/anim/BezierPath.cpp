/*
 * Evaluates a chain of cubic segments by parameter or by distance travelled. Joints are shared, so
 * n segments take 3n + 1 points and segment i starts at index 3i. Distance queries use a table of
 * cumulative lengths that the const methods fill on demand and AddSegment clears.
 */
#include "engine/anim/BezierPath.h"

#include <algorithm>

namespace engine {
namespace {
constexpr int kSamplesPerSegment = 64;
}

BezierPath::BezierPath(Vec3 start, Vec3 control1, Vec3 control2, Vec3 end)
    : points_{start, control1, control2, end} {}

void BezierPath::AddSegment(Vec3 control1, Vec3 control2, Vec3 end) {
    // An empty path gets a default start point, which keeps the 3n + 1 layout.
    if (points_.empty()) {
        points_.push_back({});
    }
    points_.push_back(control1);
    points_.push_back(control2);
    points_.push_back(end);
    lengths_.clear();
}

Vec3 BezierPath::Cubic(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    float u = 1.0f - t;
    float a = u * u * u;
    float b = 3.0f * u * u * t;
    float c = 3.0f * u * t * t;
    float d = t * t * t;
    return p0 * a + p1 * b + p2 * c + p3 * d;
}

Vec3 BezierPath::Point(float t) const {
    size_t n = segmentCount();
    if (n == 0) {
        return points_.empty() ? Vec3{} : points_.front();
    }
    t = Clamp01(t);
    if (t >= 1.0f) {
        return points_.back();
    }
    // With 2 segments, t = 0.75 scales to 1.5, which is segment 1 at local 0.5. The min guards
    // against rounding up to n.
    float scaled = t * static_cast<float>(n);
    size_t seg = std::min(static_cast<size_t>(scaled), n - 1);
    float local = scaled - static_cast<float>(seg);
    const Vec3* p = &points_[seg * 3];
    return Cubic(p[0], p[1], p[2], p[3], local);
}

void BezierPath::BuildTable() const {
    // Sums straight chords between samples, so a curved length comes out slightly short.
    int samples = static_cast<int>(segmentCount()) * kSamplesPerSegment;
    lengths_.assign(static_cast<size_t>(samples) + 1, 0.0f);
    Vec3 prev = Point(0.0f);
    for (int i = 1; i <= samples; ++i) {
        Vec3 p = Point(static_cast<float>(i) / static_cast<float>(samples));
        lengths_[static_cast<size_t>(i)] =
            lengths_[static_cast<size_t>(i) - 1] + (p - prev).Length();
        prev = p;
    }
}

float BezierPath::Length() const {
    if (segmentCount() == 0) {
        return 0.0f;
    }
    if (lengths_.empty()) {
        BuildTable();
    }
    return lengths_.back();
}

Vec3 BezierPath::PointAtDistance(float fraction) const {
    float total = Length();
    if (total <= 0.0f) {
        return Point(fraction);
    }
    fraction = Clamp01(fraction);
    if (fraction >= 1.0f) {
        return points_.back();
    }
    float target = fraction * total;
    auto it = std::lower_bound(lengths_.begin(), lengths_.end(), target);
    // A target of 0 finds entry 0; raising the index to 1 keeps i - 1 valid. In a shortened table
    // of 0, 2, 6, target 3 gives i = 2 and local 0.25, so the parameter is 1.25 / 2 = 0.625.
    size_t i = static_cast<size_t>(std::max<std::ptrdiff_t>(it - lengths_.begin(), 1));
    float l0 = lengths_[i - 1];
    float l1 = lengths_[i];
    float local = l1 > l0 ? (target - l0) / (l1 - l0) : 0.0f;
    float samples = static_cast<float>(lengths_.size() - 1);
    return Point((static_cast<float>(i - 1) + local) / samples);
}

}  // namespace engine

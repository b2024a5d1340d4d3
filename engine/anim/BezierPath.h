#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace engine {

// One or more cubic Bezier segments. Each segment is given in the order start,
// control next to the start, control next to the end, end; a segment added
// after the first starts where the previous one ends.
class BezierPath {
public:
    BezierPath() = default;
    BezierPath(Vec3 start, Vec3 control1, Vec3 control2, Vec3 end);

    void AddSegment(Vec3 control1, Vec3 control2, Vec3 end);
    size_t segmentCount() const { return points_.empty() ? 0 : (points_.size() - 1) / 3; }
    const std::vector<Vec3>& points() const { return points_; }

    // By curve parameter t in [0, 1] over all segments (each segment an equal share).
    Vec3 Point(float t) const;
    // By travelled fraction of the path's length: even speed along the curve.
    Vec3 PointAtDistance(float fraction) const;
    float Length() const;

    static Vec3 Cubic(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t);

private:
    void BuildTable() const;

    std::vector<Vec3> points_;
    // Cumulative arc length at evenly spaced parameters, built on first use.
    mutable std::vector<float> lengths_;
};

}  // namespace engine

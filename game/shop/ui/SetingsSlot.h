#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace game {

// A layout preset of the promotion window: how many rows it lays out and each
// row's rotation, pivot and scale, with the spacing between them.
struct SetingsSlot {
    int32_t coutSlot = 0;
    std::vector<float> angle;
    std::vector<engine::Vec2> pivotOffset;
    std::vector<engine::Vec3> scales;
    float specing = 0.0f;

    int32_t GetCount() const { return coutSlot; }
    const std::vector<float>& Angle() const { return angle; }
    const std::vector<engine::Vec2>& Pivots() const { return pivotOffset; }
    const std::vector<engine::Vec3>& Scales() const { return scales; }
    float Specing() const { return specing; }
};

}  // namespace game

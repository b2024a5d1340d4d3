#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// How one flying object flies and where its tooltip sits; one per object, set
// by the map scene.
struct FlyingObjectParams {
    std::string id;
    // Map units per second.
    float velocity = 0.0f;
    // Scale at the bottom of the map.
    float mainScale = 1.0f;
    // Fraction of mainScale lost from the bottom to the top of the map.
    float maxScalePercent = 0.0f;
    float rotationSpeed = 1.0f;
    bool tilt = false;
    float tiltAngle = 0.0f;
    engine::Vec2 tooltipOffset;
    engine::Vec2 tooltipSize{150.0f, 170.0f};
    engine::Vec2 containerOffset;
};

// One flight path: its index and its way points in map units, in flying order.
struct FlyingObjectPath {
    int32_t path = 0;
    std::vector<engine::Vec3> points;
};

}  // namespace game

#pragma once

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace game::Cutscene {

// Where a transform stands in the world of the main camera: a world object
// at its position, a UI object at the world point under its centre on the
// screen (layouts brought up to date first, so a slot added this frame is
// already in its place).
engine::Vec3 WorldPointOf(const engine::Transform& transform);

}  // namespace game::Cutscene

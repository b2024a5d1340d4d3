#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// Bobs its object around where it started, along x, y or both.
class Move final : public engine::Component {
public:
    bool moveOnX = false;
    bool moveOnY = false;
    float amp = 1.0f;
    engine::Vec3 originalPos{};

    // The position at a given time since the game started.
    engine::Vec3 PositionAt(double t) const;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game

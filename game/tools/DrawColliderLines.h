#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class LineRenderer;
class PolygonCollider2D;
}  // namespace engine

namespace game {

// Draws the outline of its object's polygon collider in green, every path
// closed, at the object's depth.
class DrawColliderLines final : public engine::Component {
public:
    static constexpr engine::Color LineColor{0.0f, 1.0f, 0.0f, 1.0f};

    bool isEnabled = false;
    engine::Ref<engine::PolygonCollider2D> pc;

    // The outline lines, one closed line per path.
    const std::vector<engine::Ref<engine::LineRenderer>>& Lines() const { return lines_; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    std::vector<engine::Ref<engine::LineRenderer>> lines_;
};

}  // namespace game

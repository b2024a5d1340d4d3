#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

namespace engine {
class LineRenderer;
class PolygonCollider2D;
class Transform;
}  // namespace engine

namespace game {

// A pulsing outline around its object's sprite: a wide line along the
// sprite's simplified collider shape, drawn just below the sprite.
class LineRendererGlow final : public engine::Component {
public:
    static constexpr float GlowWidth = 40.0f;
    static constexpr double PULSE_TIME = 5.0;

    // The line's look; the engine's lines are plain coloured, so the colour
    // stands for the material.
    engine::Color lineMaterial = engine::Color::White();
    engine::Ref<engine::Transform> spriteTransform;
    engine::Ref<engine::LineRenderer> glowLine;
    engine::Ref<engine::PolygonCollider2D> glowCollider;
    int32_t additionalPoints = 0;
    int32_t pointsCounter = 0;
    std::vector<engine::Vec3> allPoints;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool GeneratePoints();
    void WritePoints(const std::vector<engine::Vec2>& path, engine::Vec3 origin);
    void StartPulse();

    bool warnedShapeChange_ = false;
};

}  // namespace game

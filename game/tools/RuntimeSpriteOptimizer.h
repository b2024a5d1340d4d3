#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class PolygonCollider2D;
}  // namespace engine

namespace game {

// Simplifies, scales and cleans the polygon colliders shaped after sprites.
class RuntimeSpriteOptimizer final : public engine::Component {
public:
    enum class ScalingMode : int32_t {
        EstimateNeighbors = 0,
        StandardScaling = 1,
        NormalizedScaling = 2,
        NormalizedScalingLocalCenter = 3,
    };

    ScalingMode scalingMode = ScalingMode::EstimateNeighbors;
    float angleThreshold = 18.0f;
    float shrinkMultiplier = 0.98f;
    int32_t origVertCount = 0;
    int32_t cleanVertCount = 0;
    int32_t removedVertPercent = 0;

    void OptimizeCollider() { OptimizePolygon2DCollider(gameObject()); }
    void ScaleCollider() { ScaleColliders(gameObject(), true); }
    void KeepLargestColliderPathOnly() { KeepLargestPath(gameObject()); }
    void RemoveInnerColliderPaths() { RemoveInternalPathsComplex(gameObject()); }
    void ResetCollider() { ResetPolygonCollider2D(gameObject()); }

    void OptimizePolygon2DCollider(engine::GameObject* go) const;
    void ScaleColliders(engine::GameObject* go, bool scaleDown) const;
    void KeepLargestPath(engine::GameObject* go);
    void RemoveInternalPathsComplex(engine::GameObject* go);
    void ResetPolygonCollider2D(engine::GameObject* go) const;
    void FilterPaths(engine::GameObject* go, int32_t filterAmount);
    // Gives a fresh collider the outline of its object's sprite: the engine has
    // no outline tracer, so the sprite's rectangle; nothing without a sprite.
    static void ShapeAfterSprite(engine::GameObject* go, engine::PolygonCollider2D* collider);

    // The points of one path that survive the angle test, in order.
    static std::vector<engine::Vec2> SimplifyPath(const std::vector<engine::Vec2>& path,
                                                  float angleThreshold);
    // One point moved by the scaling mode; false for an unknown mode.
    static bool ScalePoint(ScalingMode mode, float shrinkMultiplier,
                           const std::vector<engine::Vec2>& path, size_t index, bool scaleDown,
                           engine::Vec2& out);
    static engine::Vec2 GetPerpendicular(engine::Vec2 v) { return {-v.y, v.x}; }
    static engine::Vec2 GetCentroid(const std::vector<engine::Vec2>& points);
    static bool IsPointInPolygon(const std::vector<engine::Vec2>& polygon, engine::Vec2 point);
    // Unsigned, in degrees; 0 for vectors too short to tell.
    static float Angle(engine::Vec2 a, engine::Vec2 b);
    static std::string_view ScalingModeName(ScalingMode mode);
};

}  // namespace game

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class GameObject;

// Draw-order key of a collider's object, topmost compared greatest: the
// sorting groups above it, then its renderer's sorting layer and order (or the
// collider's own when the object has no renderer), then nearer z, then later
// in creation.
struct ColliderSortKey {
    struct Level {
        int layer = 0;
        int order = 0;
        float z = 0.0f;
    };
    std::vector<Level> chain;
    uint64_t sequence = 0;

    // True when a draws below b.
    static bool Below(const ColliderSortKey& a, const ColliderSortKey& b);
};

// Tap area of an object in its local space. Hit tests skip disabled colliders
// and inactive objects.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    // A trigger reports contacts (TriggerContacts) to the receivers of both objects.
    void SetTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset) { offset_ = offset; }
    // Used when the object has no renderer to take the order from.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    int sortingLayer() const { return sortingLayer_; }
    void SetSortingLayer(int layerIndex) { sortingLayer_ = layerIndex; }

    // Collider on and its object active.
    bool IsHittable() const;
    bool OverlapPoint(Vec2 worldPoint) const;
    // World-space bounding box.
    Rect bounds() const;
    ColliderSortKey SortKey() const;

    // Topmost hittable collider at the point, or null. layerMask: bit n for GameObject layer n.
    static Collider2D* OverlapPointTopmost(Vec2 worldPoint, uint32_t layerMask = 0xFFFFFFFFu);
    // All hits, topmost first.
    static std::vector<Collider2D*> OverlapPointAll(Vec2 worldPoint,
                                                    uint32_t layerMask = 0xFFFFFFFFu);
    // Through a camera: the screen point must lie in its viewport; only layers it draws.
    static Collider2D* OverlapPoint(const Camera& camera, Vec2 screenPoint);
    static void SetEnabledInChildren(GameObject* root, bool enabled);
    // Whether queries report trigger colliders (on by default).
    static bool queriesHitTriggers;
    static const std::vector<Collider2D*>& All();

protected:
    Collider2D();
    // Point in the collider's local space, offset already removed.
    virtual bool ContainsLocal(Vec2 local) const = 0;
    // Local-space corners of a box holding the shape (offset not applied).
    virtual Rect LocalBounds() const = 0;

private:
    Vec2 offset_{};
    bool isTrigger_ = false;
    int sortingOrder_ = 0;
    int sortingLayer_ = 0;
    uint64_t sequence_ = 0;
};

}  // namespace engine

#pragma once

#include "engine/core/Math.h"

namespace engine {

class Camera;
class Component;
class DrawList;

// What a world drawable needs to lower itself for one camera.
struct RenderView {
    const Camera* camera = nullptr;
    Affine2 worldToScreen;  // world x, y -> screen pixels (origin bottom left)
    Rect viewport;          // the camera's pixel rect
    Rect worldRect;         // visible world area, for cheap culling
    float pixelsPerUnit = 1.0f;
};

// A world-space drawable (sprite, line, particles, shape, a world-space UI
// canvas). Implemented by a Component: the renderer finds them in the loaded
// scenes each frame, keeps those whose GameObject::layer() the camera culls
// in, and orders them by sorting layer, order in layer, z (larger z further
// away, drawn first) and then tree order.
class WorldRenderable {
public:
    virtual ~WorldRenderable() = default;

    // Index into SortingLayers (see SortingLayers::IndexOf).
    virtual int sortingLayerIndex() const = 0;
    virtual int sortingOrder() const = 0;
    // False skips drawing (disabled, nothing to show). The object being
    // active is checked by the renderer.
    virtual bool IsRenderVisible() const = 0;
    // Appends triangles in screen pixels.
    virtual void DrawWorld(const RenderView& view, DrawList& out) = 0;
};

}  // namespace engine

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/render/ScreenLayer.h"
#include "engine/render/WorldRenderable.h"
#include "engine/ui/Graphic.h"

#include <vector>

namespace engine {

class Camera;
class LayoutGroup;
class RectTransform;

// Root of a UI tree. A screen-space canvas covers the screen (scaled by its
// CanvasScaler) and draws over the cameras as a screen layer; a world-space
// canvas sits in the world like a sprite (map tooltips). A canvas nested in
// another draws with its parent unless it overrides the sort order.
class Canvas : public Component, public ScreenLayer, public WorldRenderable {
public:
    enum class RenderMode { ScreenSpace, WorldSpace };

    struct Entry {
        Graphic* graphic;
        GraphicState state;
    };

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    int sortingOrder() const override { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on) { overrideSorting_ = on; }
    int sortingLayer = 0;
    // Camera for the pointer hits of a world-space canvas; the main camera when empty.
    Ref<Camera> worldCamera;

    RectTransform* rectTransform() const;
    // A canvas drawn on its own: the top of a tree or one that overrides sorting.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    float scaleFactor() const { return scaleFactor_; }

    // Sizes a screen-space canvas to the screen and runs the layout groups.
    void Refresh();
    // Runs the layout groups under this canvas when anything they read or set
    // changed since they last ran.
    void UpdateLayout();
    // Graphics in drawing order with their inherited state.
    void Collect(std::vector<Entry>& out) const;
    // Canvas space to screen pixels (identity for screen space).
    Affine2 CanvasToScreen() const;
    // Screen pixels to canvas space; false when the canvas cannot be hit.
    bool ScreenToCanvas(Vec2 screen, Vec2& out) const;

    // Enabled root canvases, for raycasts and scripts.
    static std::vector<Canvas*> RootCanvases();
    static void ForceUpdateCanvases();

    // ScreenLayer
    int screenSortOrder() const override { return sortingOrder_; }
    void DrawScreen(DrawList& out) override;
    void PrepareScreen() override;
    // WorldRenderable
    int sortingLayerIndex() const override { return sortingLayer; }
    bool IsRenderVisible() const override;
    void DrawWorld(const RenderView& view, DrawList& out) override;

    // Draws this canvas with a given mapping (tests, benchmarks).
    void DrawTo(DrawList& out, const Affine2& toScreen);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Register();
    void Unregister();
    void CollectFrom(const Transform* t, GraphicState state, std::vector<Entry>& out) const;

    RenderMode renderMode_ = RenderMode::ScreenSpace;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1.0f;
    void* registeredWith_ = nullptr;
    // The active layout groups under this canvas as of its subtree's revision,
    // and the signature they had after they last ran.
    std::vector<LayoutGroup*> layoutGroups_;
    uint64_t layoutGroupsRevision_ = 0;
    bool layoutGroupsKnown_ = false;
    uint64_t layoutSignature_ = 0;
    bool layoutDone_ = false;
    Subscription screenSize_;
    mutable std::vector<Entry> scratch_;
};

}  // namespace engine

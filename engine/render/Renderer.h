#pragma once

#include "engine/core/Signal.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/TextureKeep.h"
#include "engine/render/WorldRenderable.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class ScreenLayer;

// The per-frame drawing system. Hooks FramePhase::Render: collects enabled
// cameras by depth, for each the world renderables whose layer it culls in,
// sorts and lowers them to a DrawList, then the screen layers by sort order,
// and hands the frame to the backend. The last frame stays inspectable.
class Renderer {
public:
    Renderer(Engine& engine, std::unique_ptr<RenderBackend> backend);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer of the running engine, or null when there is none.
    static Renderer* Current();

    // Screen layers draw over every camera, lowest screenSortOrder first
    // (ties in registration order). Unregister before the layer goes away.
    void AddScreenLayer(ScreenLayer* layer);
    void RemoveScreenLayer(ScreenLayer* layer);
    const std::vector<ScreenLayer*>& screenLayers() const { return screenLayers_; }

    // Builds and submits a frame now (the Render hook calls it once a frame).
    // For a backend that draws nothing no frame is built: the screen layers
    // only work out what they need besides drawing (layout).
    void RenderNow();
    // Builds a frame without submitting it.
    RenderFrame BuildFrame() const;

    // On demand, a frame is built and drawn only when asked for (DrawNextFrame,
    // KeepNextFrame) or when the backend keeps something of it (the picture of
    // a blur that stops updating, drawn from the kept frame before);
    // other frames only work out what they need besides drawing, as for a
    // backend that draws nothing. For headless runs that read pixels now
    // and then: building and rasterising every frame in software costs more
    // than everything else a frame does.
    void SetDrawOnDemand(bool on) { onDemand_ = on; }
    bool drawOnDemand() const { return onDemand_; }
    // The next frame is drawn, even on demand: its pixels are going to be read.
    void DrawNextFrame() { drawNext_ = true; }
    // The next frame's pixels may be read by SaveScreenshot before the frame
    // after it: it is built and kept, and drawn only if that screenshot comes.
    void KeepNextFrame() { keepNext_ = true; }
    // Whether the last frame went to the backend to be drawn.
    bool lastFrameDrawn() const { return lastDrawn_; }

    // The last frame; for a backend that draws nothing it is built on this
    // call, from the scene as it is now.
    const RenderFrame& lastFrame() const;
    // The last frame's pass drawn by the camera or screen layer object of that name.
    const RenderPass* FindPass(std::string_view name) const;

    // Writes the last frame as PNG; only drawing backends can. On demand, a
    // kept last frame is drawn now; any other frame that was not drawn is drawn
    // from the scene as it is now.
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr);

    RenderBackend& backend() { return *backend_; }

private:
    // The cameras' passes without their lists: all a backend needs to say
    // whether a frame nobody reads must be drawn all the same (a blur).
    RenderFrame BuildOutline() const;
    void PrepareScreens();
    void Draw(RenderFrame& frame);
    // Holds the textures of last_ so it can be drawn after the objects that
    // own them changed.
    void Keep();
    // The kept textures still have the pixels they had when last_ was built.
    bool KeptUnchanged() const { return keep_.Unchanged(); }

    Engine& engine_;
    std::unique_ptr<RenderBackend> backend_;
    std::vector<ScreenLayer*> screenLayers_;
    mutable RenderFrame last_;
    mutable bool lastStale_ = false;
    bool onDemand_ = false;
    bool drawNext_ = false;
    bool keepNext_ = false;
    bool lastDrawn_ = false;
    // last_ is kept to be drawn when a screenshot asks for it.
    bool lastKept_ = false;
    TextureKeep keep_;
    Subscription renderHook_;
    Renderer* previous_ = nullptr;
};

}  // namespace engine

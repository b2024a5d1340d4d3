#pragma once

#include "engine/render/RenderBackend.h"

namespace engine {

// Shows nothing. By default the renderer builds no frame for it (the last frame
// is built when someone asks to inspect it); one made with buildFrames has every
// frame built and submitted as a drawing backend would, and does the work such a
// backend asks of a frame (grey copies of the textures it names).
class NullRenderBackend : public RenderBackend {
public:
    explicit NullRenderBackend(bool buildFrames = false) : buildFrames_(buildFrames) {}
    std::string_view name() const override { return "null"; }
    bool draws() const override { return buildFrames_; }
    void Submit(const RenderFrame& frame) override;

private:
    bool buildFrames_;
};

}  // namespace engine

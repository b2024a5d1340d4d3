#pragma once

#include "engine/render/RenderBackend.h"

namespace engine {

// Draws nothing but does the work a drawing backend would ask of the frame
// (grey copies of the textures it names). The renderer keeps the last frame
// for inspection.
class NullRenderBackend : public RenderBackend {
public:
    std::string_view name() const override { return "null"; }
    void Submit(const RenderFrame& frame) override;
};

}  // namespace engine

#pragma once

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Component;

// One camera's or one screen layer's share of a frame.
struct RenderPass {
    enum class Kind : uint8_t { Camera, Screen };
    Kind kind = Kind::Camera;
    std::string name;  // the camera's or layer owner's object name
    Rect viewport;     // pixels; drawing is clipped to it
    bool clear = false;
    Color clearColor = Color::Black();
    CameraBlur blur;  // applied after the list is drawn
    DrawList list;
    // Renderables in the order they were drawn; valid during this frame only.
    std::vector<const Component*> drawn;
};

// Everything a backend draws for one frame, in order.
struct RenderFrame {
    int width = 0;
    int height = 0;
    uint64_t frame = 0;
    std::vector<RenderPass> passes;
};

}  // namespace engine

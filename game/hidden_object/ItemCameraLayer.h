#pragma once

#include "engine/core/Component.h"
#include "engine/render/ScreenLayer.h"

#include <cstdint>

namespace engine {
class Camera;
}

namespace game {

// Draws what the item camera sees over the scene's interface: the renderer
// draws cameras first and screen canvases on top, so the item camera's view is
// lowered here, as a screen layer between the HUD and the windows. The camera
// itself draws nothing in its own pass.
class ItemCameraLayer final : public engine::Component, public engine::ScreenLayer {
public:
    // Layers drawn, bit n for GameObject layer n.
    uint32_t cullingMask = 0;
    int sortOrder = 0;

    int screenSortOrder() const override { return sortOrder; }
    void DrawScreen(engine::DrawList& out) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Camera* Camera() const;
    void* registeredWith_ = nullptr;
};

}  // namespace game

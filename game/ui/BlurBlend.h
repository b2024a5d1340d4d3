#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

namespace game {

// A one-shot blur of the screen behind a popup: rendered once, then kept.
class BlurBlend final : public engine::Component {
public:
    static constexpr int MAX_BLUR = 5;
    static constexpr int RESOLUTION_DIVISOR = 2;

    // Unset: the main camera.
    engine::Ref<engine::Camera> blurCamera;

    bool BlurRendered() const { return blurRendered; }
    int RenderCount() const { return renders_; }

protected:
    void OnEnable() override;

private:
    bool blurRendered = false;
    int renders_ = 0;
};

}  // namespace game

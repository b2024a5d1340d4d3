/*
 * Sets up the camera blur when the component is first enabled; later enables return early, so the
 * picture already blurred is kept and not rendered again.
 */
#include "game/ui/BlurBlend.h"

#include "engine/render/Camera.h"

namespace game {

void BlurBlend::OnEnable() {
    if (blurRendered) {
        return;
    }
    blurRendered = true;
    engine::Camera* camera = blurCamera ? blurCamera.Get() : engine::Camera::main();
    if (camera == nullptr) {
        return;
    }
    engine::CameraBlur& blur = camera->blur();
    blur.iterations = MAX_BLUR;
    blur.downsample = RESOLUTION_DIVISOR;
    blur.enabled = true;
    // One picture is blurred and then kept.
    blur.updating = false;
    ++renders_;
}

}  // namespace game

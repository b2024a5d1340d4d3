/*
 * Works out the orthographic size of the camera on its own object from the window's pixels, once
 * on waking and again at each size change the screen signals.
 */
#include "game/map/CameraResize.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "game/core/Helper.h"

#include <cstdint>

namespace game {

float CameraResize::SizeFor(int screenWidth, int screenHeight) {
    if (Helper::IsTablet(true, screenWidth, screenHeight)) {
        return static_cast<float>(TabletSize);
    }
    // A zero width would divide by zero below.
    if (screenWidth <= 0) {
        return static_cast<float>(TabletSize);
    }
    // The product is a whole number before the division, as the device sizes it.
    const int32_t product = screenHeight * PictureWidth;
    // At 1920 x 1080 this is 1080 * 2220 = 2397600 over 3840, so 624.375.
    return static_cast<float>(product) / (2.0f * static_cast<float>(screenWidth));
}

void CameraResize::Awake() {
    Apply();
    screenSize_ = engine::Screen::sizeChanged().Subscribe([this](int, int) { Apply(); });
}

void CameraResize::Apply() {
    if (engine::Camera* camera = gameObject()->GetComponent<engine::Camera>()) {
        camera->SetOrthographicSize(SizeFor(engine::Screen::width(), engine::Screen::height()));
    }
}

}  // namespace game

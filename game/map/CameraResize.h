#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace game {

// Sizes the orthographic camera it sits on for the device: a fixed 720 on a
// tablet, otherwise the height that shows a 2220-unit wide picture.
class CameraResize final : public engine::Component {
public:
    static constexpr int TabletSize = 720;
    static constexpr int PictureWidth = 2220;

    static float SizeFor(int screenWidth, int screenHeight);

protected:
    void Awake() override;

private:
    void Apply();

    engine::Subscription screenSize_;  // sized again when the window is
};

}  // namespace game

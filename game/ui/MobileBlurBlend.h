#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Image;
}  // namespace engine

namespace game {

// The full-screen backdrop between the scene and the windows; the scene's
// camera blurs what lies behind it while it is on.
class MobileBlurBlend final : public engine::Component {
public:
    static constexpr float AnimTime = 0.5f;

    // The camera whose blur follows the backdrop, handed over by the scene
    // that builds it (the map camera or the scene camera).
    engine::Ref<engine::Camera> blurCamera;

    void Activate();
    void Deactivate();
    void ChangeAlpha(float alpha);

protected:
    void Awake() override;

private:
    void SetBlur(bool on);

    engine::Ref<engine::Image> myImage;
};

}  // namespace game

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>

namespace engine {
class Camera;
}

namespace game {

class Material;

// The sepia look a scene starts with, faded out once play begins. Without
// shaders the camera draws the picture grey and tinted: grey while the
// progress is at least a half, the tint easing from sepia to none with it.
class SepiaPostprocess final : public engine::Component {
public:
    static constexpr const char* SepiaProgressProperty = "_Progress";
    static constexpr engine::Color SEPIA_TINT{1.0f, 0.86f, 0.62f, 1.0f};
    static constexpr float GREY_FROM = 0.5f;

    std::shared_ptr<Material> _sepiaMaterial;
    // 1 full sepia, 0 none.
    float _progress = 0.0f;
    float _defaultAnimationTime = 1.0f;
    float _firstAnimationTime = 1.0f;
    std::shared_ptr<Material> _postProcessMaterial;
    float _animationTime = 0.0f;

    void Activate();
    void Deactivate();
    void Animate(bool firstTimeAnimation);

    // The camera's tint at a progress.
    static engine::Color TintAt(float progress);

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    engine::Camera* Camera() const;
    void ApplyToCamera();
};

}  // namespace game

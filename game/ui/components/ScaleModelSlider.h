#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

// Scales a model uniformly from a slider and shows the factor.
class ScaleModelSlider final : public engine::Component {
public:
    engine::Ref<engine::Transform> modelTransform;
    engine::Ref<engine::Text> scaleText;

    void OnValueChanged(float value);
};

}  // namespace game

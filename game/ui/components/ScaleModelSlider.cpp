/*
 * Applies one slider value to both a model's scale and a label; either reference may be unset, and
 * the other still updates.
 */
#include "game/ui/components/ScaleModelSlider.h"

#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace game {

void ScaleModelSlider::OnValueChanged(float value) {
    if (engine::Transform* model = modelTransform.Get()) {
        model->SetLocalScale({value, value, value});
    }
    if (engine::Text* text = scaleText.Get()) {
        text->SetText(fmt::format("{}", value));
    }
}

}  // namespace game

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace engine {
class AnimationClip;
class Image;
class Transform;
}  // namespace engine

namespace game {

// The summary's short popup of the special object found in the play; the end
// of its clip raises "SpecialItemPopupAnimationCompletedEvent".
class SpecialItemPopup final : public engine::Component {
public:
    static constexpr const char* COMPLETED_EVENT = "SpecialItemPopupAnimationCompletedEvent";

    engine::Ref<engine::Image> specialItemImage;

    void SetSpecialItem(const std::string& specialItemId);
    void Show();
    void Hide();
    void OnAnimationCompleted();

    // The popping clip both summary popups play; its last event calls
    // OnAnimationCompleted.
    static std::shared_ptr<engine::AnimationClip> PopClip();
    static SpecialItemPopup* BuildTemplate(engine::Transform* parent);
};

}  // namespace game

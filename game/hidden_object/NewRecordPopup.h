#pragma once

#include "engine/core/Component.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

// The summary's short "new record" popup; the end of its clip raises
// "NewRecordPopupAnimationCompletedEvent".
class NewRecordPopup final : public engine::Component {
public:
    static constexpr const char* COMPLETED_EVENT = "NewRecordPopupAnimationCompletedEvent";

    void Show();
    void Hide();
    void OnAnimationCompleted();

    static NewRecordPopup* BuildTemplate(engine::Transform* parent);
};

}  // namespace game

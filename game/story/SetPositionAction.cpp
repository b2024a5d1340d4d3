/*
 * Copies the location's position once and finishes, even when either reference is empty; later
 * moves are not followed.
 */
#include "game/story/SetPositionAction.h"

namespace game::Cutscene {

void SetPositionAction::Execute() {
    engine::Transform* target = _target.Get();
    engine::Transform* location = _location.Get();
    if (target != nullptr && location != nullptr) {
        target->SetPosition(location->position());
    }
    Finish();
}

}  // namespace game::Cutscene

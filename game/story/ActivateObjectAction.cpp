/*
 * Switches an object on, and completes even when the target is gone.
 */
#include "game/story/ActivateObjectAction.h"

namespace game::Cutscene {

void ActivateObjectAction::Execute() {
    if (engine::GameObject* target = _target.Get()) {
        target->SetActive(true);
    }
    Finish();
}

}  // namespace game::Cutscene

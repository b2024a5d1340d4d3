/*
 * Switches its target object off, if one is set, and finishes either way.
 */
#include "game/story/DeactivateObjectAction.h"

namespace game::Cutscene {

void DeactivateObjectAction::Execute() {
    if (engine::GameObject* target = _target.Get()) {
        target->SetActive(false);
    }
    Finish();
}

}  // namespace game::Cutscene

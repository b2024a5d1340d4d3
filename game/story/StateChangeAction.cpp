/*
 * Advances the target's state, if there is a target, before it finishes.
 */
#include "game/story/StateChangeAction.h"

namespace game::Cutscene {

void StateChangeAction::Execute() {
    if (StateObject* target = _target.Get()) {
        target->ChangeState();
    }
    Finish();
}

}  // namespace game::Cutscene

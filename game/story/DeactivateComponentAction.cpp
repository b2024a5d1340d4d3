/*
 * Passes its target and component name to ComponentSwitch with false, then finishes.
 */
#include "game/story/DeactivateComponentAction.h"

#include "game/story/ComponentSwitch.h"

namespace game::Cutscene {

void DeactivateComponentAction::Execute() {
    ComponentSwitch::Set(_target.Get(), _component, false);
    Finish();
}

}  // namespace game::Cutscene

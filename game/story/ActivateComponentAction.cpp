/*
 * Switches on a component chosen by name, then completes in the same call.
 */
#include "game/story/ActivateComponentAction.h"

#include "game/story/ComponentSwitch.h"

namespace game::Cutscene {

void ActivateComponentAction::Execute() {
    ComponentSwitch::Set(_target.Get(), _component, true);
    Finish();
}

}  // namespace game::Cutscene

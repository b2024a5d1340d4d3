/*
 * Reads the destination's position once, at the start; without a destination the existing _end
 * stands.
 */
#include "game/story/AnimatePositionAction.h"

namespace game::Cutscene {

void AnimatePositionAction::Execute() {
    if (engine::Transform* destination = _destination.Get()) {
        _end = destination->position().xy();
    }
    AnimateTransformAction::Execute();
}

}  // namespace game::Cutscene

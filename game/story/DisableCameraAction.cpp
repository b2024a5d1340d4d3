/*
 * Switches its camera off, if one is set, and finishes either way.
 */
#include "game/story/DisableCameraAction.h"

namespace game::Cutscene {

void DisableCameraAction::Execute() {
    if (engine::Camera* camera = _camera.Get()) {
        camera->SetEnabled(false);
    }
    Finish();
}

}  // namespace game::Cutscene

/*
 * Switches its camera on, if one is set, and finishes either way.
 */
#include "game/story/EnableCameraAction.h"

namespace game::Cutscene {

void EnableCameraAction::Execute() {
    if (engine::Camera* camera = _camera.Get()) {
        camera->SetEnabled(true);
    }
    Finish();
}

}  // namespace game::Cutscene

#pragma once

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "game/story/Action.h"

namespace game::Cutscene {

// Enables a camera and completes at once.
class EnableCameraAction : public Action {
public:
    engine::Ref<engine::Camera> _camera;

    void Execute() override;
};

}  // namespace game::Cutscene

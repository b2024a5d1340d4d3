#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <string>
#include "game/story/Action.h"

namespace game::Cutscene {

// Enables the component of a registered type on its target and completes at once.
class ActivateComponentAction : public Action {
public:
    engine::Ref<engine::GameObject> _target;
    // A component type name as templates name it.
    std::string _component;

    void Execute() override;
};

}  // namespace game::Cutscene

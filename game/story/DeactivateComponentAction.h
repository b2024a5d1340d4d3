#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <string>
#include "game/story/Action.h"

namespace game::Cutscene {

// Disables the component of a registered type on its target and completes at once.
class DeactivateComponentAction : public Action {
public:
    engine::Ref<engine::GameObject> _target;
    std::string _component;

    void Execute() override;
};

}  // namespace game::Cutscene

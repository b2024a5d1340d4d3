#pragma once

#include "game/story/Action.h"

namespace game::Cutscene {

// Completes only when an event bound in the template (a button, an animation
// event) calls its Finish.
class CustomAction : public Action {
public:
    void Execute() override {}
    void Finish() override { RaiseCompleted(); }
};

}  // namespace game::Cutscene

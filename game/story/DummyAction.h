#pragma once

#include "game/story/Action.h"

namespace game::Cutscene {

// Never completes: holds its parent (a place-holder, or an endless end state).
class DummyAction : public Action {
public:
    void Execute() override {}
};

}  // namespace game::Cutscene

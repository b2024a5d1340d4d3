#pragma once

#include "engine/core/Object.h"
#include "game/story/TapScreenAction.h"

#include <cstdint>

namespace engine {
class Text;
}

namespace game::Cutscene {

// Shows one of the story location's tips and completes at the next tap after
// the frame it appeared in.
class PlayTipAction : public TapScreenAction {
public:
    int32_t _tipIndex = 0;
    engine::Ref<engine::Text> _tipText;

    void Execute() override;
};

}  // namespace game::Cutscene

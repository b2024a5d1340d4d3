#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Text.h"

#include <string>
#include "game/story/Action.h"

namespace game::Cutscene {

// Shows a localized text in a label and completes at once.
class SetTextAction : public Action {
public:
    engine::Ref<engine::Text> _textField;
    std::string _lockitId;

    void Execute() override;
};

}  // namespace game::Cutscene

#pragma once

#include "engine/core/Component.h"

#include <string>

namespace game {

// Fills its object's text label with a localized text when it starts, so a
// template's captions follow the player's language.
class LockitText final : public engine::Component {
public:
    std::string lockitId;

protected:
    void Start() override;
};

}  // namespace game

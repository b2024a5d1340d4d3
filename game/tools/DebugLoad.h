#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

// A button that loads a puzzle by the id on its label.
class DebugLoad final : public engine::Component {
public:
    engine::Ref<engine::Button> loadBuddon;
    engine::Ref<engine::Text> levelId;

    void OnClickLoad();

protected:
    void Start() override;
};

}  // namespace game

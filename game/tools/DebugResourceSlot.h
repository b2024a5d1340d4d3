#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Config.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

namespace game {

// One row of the debug panel: the amount of a resource and a field to set it.
class DebugResourceSlot final : public engine::Component {
public:
    Config::Resources type = Config::Resources::MAIN_CURRENCY;
    engine::Ref<engine::Text> currentCountText;
    engine::Ref<engine::InputField> newCountInputField;

    void SetResource();
    void RefreshCount();

protected:
    void OnEnable() override { RefreshCount(); }
};

}  // namespace game

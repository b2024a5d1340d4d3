#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string_view>

namespace engine {
class Text;
}

namespace game {

// An on-screen log: one line per message.
class DebugLogger final : public engine::Component {
public:
    engine::Ref<engine::Text> _debugText;

    void Log(std::string_view message);

protected:
    void Start() override;
};

}  // namespace game

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

// A label that shows the name of the location being played.
class LocationNameSetter final : public engine::Component {
public:
    engine::Ref<engine::Text> _text;

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game

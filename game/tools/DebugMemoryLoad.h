#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// A debug row that starts a hidden-object location as the pairs game on its
// items ("memory_<location id>"), beside the puzzle load.
class DebugMemoryLoad final : public engine::Component {
public:
    std::string locationId;
    engine::Ref<engine::Button> button;

    void OnClickLoad();

    // A row per hidden-object location of the current map, in content order.
    static engine::GameObject* BuildTemplate(engine::Transform* panel);

protected:
    void Start() override;
};

}  // namespace game

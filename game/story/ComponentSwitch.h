#pragma once

#include <string_view>

namespace engine {
class GameObject;
}

namespace game::Cutscene {

// Enables or disables the component of a registered type on an object; a
// type the object lacks is a content error.
class ComponentSwitch {
public:
    static void Set(engine::GameObject* target, std::string_view typeName, bool enabled);
};

}  // namespace game::Cutscene

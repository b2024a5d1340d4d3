#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game::Cutscene {

// The hand-scripted cutscenes' components, by "Cutscene.<class>".
void RegisterScripted(engine::ComponentRegistry& registry);

}  // namespace game::Cutscene

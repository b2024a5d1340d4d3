#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game::Cutscene {

// The river crossing's two controllers, and the dialog panel's next line.
void RegisterCutscene02(engine::ComponentRegistry& registry);

}  // namespace game::Cutscene

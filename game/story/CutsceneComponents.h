#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game::Cutscene {

// Makes every component a story template may name known to a registry: the
// engine's own, and the story's by "Cutscene.<class>".
class CutsceneComponents {
public:
    static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game::Cutscene

#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game::Cutscene {

// The interaction pieces a story template may name: the bar and its item
// steps, the hint comet, the hosted puzzles, trigger zones and looping
// animators, each as "Cutscene.<class>".
void RegisterInteraction(engine::ComponentRegistry& registry);

}  // namespace game::Cutscene

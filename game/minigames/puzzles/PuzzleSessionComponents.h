#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Makes the components of a puzzle location's template known to a registry:
// the session root, the builder, the countdown, the summary, the pause window
// and the energy bar the summary fills.
class PuzzleSessionComponents {
public:
    static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game

#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game::Orvo {

// Makes the puzzle pack's components known to a registry as "Orvo.<class>":
// pieces, creators, mixers, movers and the puzzle kinds.
class PuzzleComponents {
public:
    static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game::Orvo

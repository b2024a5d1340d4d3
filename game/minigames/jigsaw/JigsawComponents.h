#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game::jigsaw {

// Makes the free jigsaw's components known to a registry: "PuzzleGameController",
// "PuzzleContainer", "PuzzlesHolder" and "MinigameSummaryPopup" (with "Claim"
// for its button).
class JigsawComponents {
public:
    static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game::jigsaw

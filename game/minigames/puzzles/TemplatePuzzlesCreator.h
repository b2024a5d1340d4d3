#pragma once

#include "game/minigames/puzzles/PuzzlesCreator.h"

namespace game::Orvo {

// Cuts the pieces from a picture of the location's atlas (the template's
// BundleName), with masks and overlays of the same atlas.
class TemplatePuzzlesCreator : public PuzzlesCreator {
public:
    std::string _imageName;

    std::vector<engine::Ref<Puzzle>> CreatePuzzlesList() override;
    // Destroys every piece made.
    void Clean() override;
};

}  // namespace game::Orvo

#pragma once

#include "game/minigames/puzzles/PuzzlesCreator.h"

namespace engine {
class SpriteAtlas;
}

namespace game::Orvo {

// Cuts the pieces from a picture sprite with masks and overlays of a
// built-in atlas (the template's BundleName). The pieces stay until the
// scene ends.
class HolderTemplatePuzzlesCreator : public PuzzlesCreator {
public:
    engine::SpritePtr _image;
    std::shared_ptr<engine::SpriteAtlas> _spriteAtlas;

    void Initialize() override;
    std::vector<engine::Ref<Puzzle>> CreatePuzzlesList() override;

protected:
    void OnDestroy() override;
};

}  // namespace game::Orvo

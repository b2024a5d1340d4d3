#pragma once

#include "game/minigames/puzzles/PuzzlesCreator.h"

#include <map>

namespace engine {
class SpriteAtlas;
}

namespace game::Orvo {

// The older creator: masks from a built-in atlas, no overlays and no
// neighbours; each piece's material takes a built-in mask texture and normal
// map named after its mask, and the picture is a texture of its own (no
// offset of the picture's place in its texture).
class TemplatePuzzlesCreator1 : public PuzzlesCreator {
public:
    engine::SpritePtr _image;
    std::shared_ptr<engine::SpriteAtlas> _spriteAtlas;

    void Initialize() override;
    std::vector<engine::Ref<Puzzle>> CreatePuzzlesList() override;
    // Always none.
    std::vector<engine::Ref<Puzzle>> CreateAdjacentsLists(
        const Puzzle& puzzle, const std::vector<engine::Ref<Puzzle>>& puzzles) override;

protected:
    void OnDestroy() override;

private:
    engine::TexturePtr TextureOf(const std::string& path);
    std::map<std::string, engine::TexturePtr> textures_;
};

}  // namespace game::Orvo

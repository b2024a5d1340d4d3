#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "game/minigames/puzzles/PuzzlesTemplate.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class ObjectTemplate;
}

namespace game::Orvo {

class Puzzle;

// Cuts a puzzle's pieces out of one picture with the masks of a template.
class PuzzlesCreator : public engine::Component {
public:
    // The piece template object (an Orvo.Puzzle with a sprite renderer):
    // every piece is a fresh copy of it under the creator's object.
    std::shared_ptr<const engine::ObjectTemplate> _puzzleTemplate;
    std::shared_ptr<const PuzzlesTemplate> _template;

    virtual void Initialize();
    virtual void Clean() {}
    // One piece per template row, in row order.
    virtual std::vector<engine::Ref<Puzzle>> CreatePuzzlesList() = 0;
    // The pieces named in the piece's Adjacents, in that order.
    virtual std::vector<engine::Ref<Puzzle>> CreateAdjacentsLists(
        const Puzzle& puzzle, const std::vector<engine::Ref<Puzzle>>& puzzles);

    // The rectangle of the picture's texture under a mask whose pivot lies
    // `position` picture pixels from the picture's centre. With texture
    // offsets the picture's place in its texture is added; without, the
    // rectangle is relative to the texture's origin (a picture of its own).
    static engine::Rect CutRect(const engine::Sprite& picture, const engine::Sprite& mask,
                                engine::Vec2 position, bool textureOffsets);

    // The template row a piece was made from; null for another object.
    const Template* TemplateOf(const Puzzle& puzzle) const;
    Puzzle* PuzzleById(const std::string& id) const;

protected:
    // Steps shared by the creators: a copy of the piece template named after
    // the row, at the row's position, its collider shaped like the mask, then
    // showing its own sprite over the cut rectangle. Null (logged) when the
    // copy cannot be made.
    Puzzle* CreatePiece(const Template& row, const engine::SpritePtr& picture,
                        const engine::SpritePtr& mask, bool textureOffsets);
    void ForgetPieces();
    void DestroyPieces();

    std::map<std::string, engine::Ref<Puzzle>> _puzzles;
    std::map<const Puzzle*, Template> _templates;
};

}  // namespace game::Orvo

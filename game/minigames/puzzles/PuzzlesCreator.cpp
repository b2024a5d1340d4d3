/*
 * Builds pieces from template rows and keeps two lookups for them: id to piece, and piece to its
 * row. CreatePiece fills both, and CreateAdjacentsLists goes from a piece to its row and from the
 * row's ids back to pieces. Neighbours can therefore be found only after they have been created.
 * Both lookups are cleared together, with or without destroying the pieces.
 */
#include "game/minigames/puzzles/PuzzlesCreator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/templates/ObjectTemplate.h"
#include "game/minigames/puzzles/Puzzle.h"

#include <cmath>

namespace game::Orvo {

void PuzzlesCreator::Initialize() {
    _puzzles.clear();
    _templates.clear();
}

engine::Rect PuzzlesCreator::CutRect(const engine::Sprite& picture, const engine::Sprite& mask,
                                     engine::Vec2 position, bool textureOffsets) {
    const engine::Rect& t = picture.rect;
    const engine::Rect& m = mask.rect;
    // The pivot as a fraction of the mask; ours are fractions already.
    const float px = mask.pivot.x;
    const float py = mask.pivot.y;
    // Reduces to position + half the picture - pivot * mask size, rounded down to a whole pixel.
    // With a picture 400 wide, a mask 100 wide, pivot 0.25 and position -50 it gives -50 + 150 -
    // (25 - 50) = 125; the pivot then lies at 125 + 25 = 150, which is 50 left of the centre at
    // 200.
    const float x =
        std::floor(position.x + (t.width - m.width) * 0.5f - (px * m.width - m.width * 0.5f));
    const float y =
        std::floor(position.y + (t.height - m.height) * 0.5f - (py * m.height - m.height * 0.5f));
    if (!textureOffsets) {
        return {x, y, m.width, m.height};
    }
    return {t.x + x, t.y + y, m.width, m.height};
}

Puzzle* PuzzlesCreator::CreatePiece(const Template& row, const engine::SpritePtr& picture,
                                    const engine::SpritePtr& mask, bool textureOffsets) {
    if (_puzzleTemplate == nullptr || picture == nullptr || mask == nullptr) {
        engine::Log::Error("content error: puzzle piece \"{}\" lacks {}", row.Id,
                           _puzzleTemplate == nullptr ? std::string("the piece template")
                           : picture == nullptr       ? std::string("the picture")
                                                      : "its mask \"" + row.MaskAsset + "\"");
        return nullptr;
    }
    std::string error;
    engine::GameObject* go = _puzzleTemplate->Instantiate(transform(), &error);
    Puzzle* piece = go != nullptr ? go->GetComponent<Puzzle>() : nullptr;
    engine::SpriteRenderer* renderer = piece != nullptr ? piece->SpriteRenderer() : nullptr;
    if (renderer == nullptr) {
        engine::Log::Error(
            "content error: puzzle piece \"{}\": the piece template {}", row.Id,
            go == nullptr ? error : std::string("has no Orvo.Puzzle with a sprite renderer"));
        // A copy without a usable piece is destroyed here, so a failed row leaves no object under
        // the creator.
        if (go != nullptr) {
            engine::Destroy(go);
        }
        return nullptr;
    }
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = row.Id;
    sprite->texture = picture->texture;
    // The piece shares the picture's texture and differs only in its rectangle; the mask's pivot
    // keeps the cut sprite on the spot where the mask stood.
    sprite->rect = CutRect(*picture, *mask, row.Position, textureOffsets);
    sprite->pivot = mask->pivot;
    sprite->pixelsPerUnit = picture->pixelsPerUnit;

    // The mask first, so the collider takes its outline.
    renderer->SetSprite(mask);
    go->transform()->SetPosition({row.Position.x, row.Position.y, 0.0f});
    go->SetName(row.Id);
    // Called after the move, because the position passed on is read back from the transform, and
    // while the mask is still the shown sprite.
    piece->Initialize(go->transform()->position(), row.IsOnEdge);
    renderer->SetSprite(std::move(sprite));
    // A later row with the same Id takes over this entry.
    _puzzles[row.Id] = piece;
    _templates[piece] = row;
    return piece;
}

std::vector<engine::Ref<Puzzle>> PuzzlesCreator::CreateAdjacentsLists(
    const Puzzle& puzzle, const std::vector<engine::Ref<Puzzle>>& /*puzzles*/) {
    std::vector<engine::Ref<Puzzle>> out;
    const Template* row = TemplateOf(puzzle);
    if (row == nullptr) {
        return out;
    }
    for (const std::string& id : row->Adjacents) {
        // Ids with no live piece are left out, so the result can be shorter than Adjacents.
        if (Puzzle* p = PuzzleById(id)) {
            out.emplace_back(p);
        }
    }
    return out;
}

const Template* PuzzlesCreator::TemplateOf(const Puzzle& puzzle) const {
    auto it = _templates.find(&puzzle);
    // Points into the map, so the row must not be used after the records are cleared.
    return it == _templates.end() ? nullptr : &it->second;
}

Puzzle* PuzzlesCreator::PuzzleById(const std::string& id) const {
    auto it = _puzzles.find(id);
    return it == _puzzles.end() ? nullptr : it->second.Get();
}

// Drops the records only; the piece objects stay in the scene.
void PuzzlesCreator::ForgetPieces() {
    _puzzles.clear();
    _templates.clear();
}

void PuzzlesCreator::DestroyPieces() {
    for (auto& [id, ref] : _puzzles) {
        if (Puzzle* p = ref.Get()) {
            engine::Destroy(p->gameObject());
        }
    }
    ForgetPieces();
}

}  // namespace game::Orvo

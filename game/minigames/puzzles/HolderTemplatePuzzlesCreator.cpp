/*
 * Builds one piece per template row, pairing the picture with a mask and an overlay looked up by
 * name in the atlas. Initialize has to come first, since it loads the atlas that CreatePuzzlesList
 * needs; without it the list is empty and an error is logged.
 */
#include "game/minigames/puzzles/HolderTemplatePuzzlesCreator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "game/minigames/puzzles/Puzzle.h"
#include "game/minigames/puzzles/PuzzleMaterial.h"
#include "game/minigames/puzzles/PuzzleResources.h"

namespace game::Orvo {

void HolderTemplatePuzzlesCreator::Initialize() {
    PuzzlesCreator::Initialize();
    if (_template != nullptr) {
        _spriteAtlas = PuzzleResources::LoadAtlas(_template->BundleName);
    }
}

std::vector<engine::Ref<Puzzle>> HolderTemplatePuzzlesCreator::CreatePuzzlesList() {
    std::vector<engine::Ref<Puzzle>> out;
    if (_template == nullptr || _spriteAtlas == nullptr) {
        engine::Log::Error("content error: puzzle creator \"{}\" has no template or atlas",
                           gameObject()->name());
        return out;
    }
    for (const Template& row : _template->Templates) {
        engine::SpritePtr mask = _spriteAtlas->GetSprite(row.MaskAsset);
        engine::SpritePtr overlay = _spriteAtlas->GetSprite(row.OverlayAsset);
        Puzzle* piece = CreatePiece(row, _image, mask, true);
        // A row whose piece could not be made is skipped, so the list can be shorter than the
        // template.
        if (piece == nullptr) {
            continue;
        }
        PuzzleMaterial::Set(piece->SpriteRenderer()->material(), *piece->SpriteRenderer()->sprite(),
                            mask.get(), overlay.get());
        out.emplace_back(piece);
    }
    return out;
}

// The pieces are forgotten before this creator gives up its share of the atlas.
void HolderTemplatePuzzlesCreator::OnDestroy() {
    ForgetPieces();
    _spriteAtlas.reset();
}

}  // namespace game::Orvo

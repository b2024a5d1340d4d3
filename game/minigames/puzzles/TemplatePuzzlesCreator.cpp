/*
 * Builds one piece for each template row, looking up the picture, masks and overlays by name in a
 * single atlas, and then writes the piece's sprite, mask and overlay into its material. Without a
 * template or an asset manager it logs the reason and returns an empty list.
 */
#include "game/minigames/puzzles/TemplatePuzzlesCreator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/minigames/puzzles/Puzzle.h"
#include "game/minigames/puzzles/PuzzleMaterial.h"

namespace game::Orvo {

std::vector<engine::Ref<Puzzle>> TemplatePuzzlesCreator::CreatePuzzlesList() {
    std::vector<engine::Ref<Puzzle>> out;
    if (_template == nullptr) {
        engine::Log::Error("content error: puzzle creator \"{}\" has no template",
                           gameObject()->name());
        return out;
    }
    AssetManager* assets = GameManager::AssetManager.Get();
    if (assets == nullptr) {
        GameManager::LogEmptySlot("AssetManager", "GetSpriteFromAtlas");
        return out;
    }
    const std::string& atlas = _template->BundleName;
    // The picture is the same for all rows, so it is fetched once before the loop.
    engine::SpritePtr picture = assets->GetSpriteFromAtlas(atlas, _imageName);
    for (const Template& row : _template->Templates) {
        engine::SpritePtr mask = assets->GetSpriteFromAtlas(atlas, row.MaskAsset);
        engine::SpritePtr overlay = assets->GetSpriteFromAtlas(atlas, row.OverlayAsset);
        Puzzle* piece = CreatePiece(row, picture, mask, true);
        // A row that yields no piece is left out, so the result can be shorter than the template
        // and its indexes need not match the rows.
        if (piece == nullptr) {
            continue;
        }
        PuzzleMaterial::Set(piece->SpriteRenderer()->material(), *piece->SpriteRenderer()->sprite(),
                            mask.get(), overlay.get());
        out.emplace_back(piece);
    }
    return out;
}

void TemplatePuzzlesCreator::Clean() {
    DestroyPieces();
}

}  // namespace game::Orvo

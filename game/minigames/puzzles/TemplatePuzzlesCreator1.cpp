/*
 * Builds pieces from a picture held by the creator and masks from an atlas loaded in Initialize,
 * which must therefore run before CreatePuzzlesList. Each piece's material then gets its atlas
 * position and, where they load, a mask texture and a normal map. Textures are kept in textures_
 * by path until OnDestroy lets them go.
 */
#include "game/minigames/puzzles/TemplatePuzzlesCreator1.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "game/minigames/puzzles/Puzzle.h"
#include "game/minigames/puzzles/PuzzleMaterial.h"
#include "game/minigames/puzzles/PuzzleResources.h"

namespace game::Orvo {

void TemplatePuzzlesCreator1::Initialize() {
    PuzzlesCreator::Initialize();
    if (_template != nullptr) {
        _spriteAtlas = PuzzleResources::LoadAtlas(_template->BundleName);
    }
}

engine::TexturePtr TemplatePuzzlesCreator1::TextureOf(const std::string& path) {
    auto it = textures_.find(path);
    if (it != textures_.end()) {
        return it->second;
    }
    engine::TexturePtr texture = PuzzleResources::LoadTexture(path);
    // The result is stored even when it is null, so a path that failed to load is not tried again
    // for the next piece with the same mask.
    textures_[path] = texture;
    return texture;
}

std::vector<engine::Ref<Puzzle>> TemplatePuzzlesCreator1::CreatePuzzlesList() {
    std::vector<engine::Ref<Puzzle>> out;
    // A missing atlas stops the whole list here, since each row's mask is looked up in it.
    if (_template == nullptr || _spriteAtlas == nullptr) {
        engine::Log::Error("content error: puzzle creator \"{}\" has no template or atlas",
                           gameObject()->name());
        return out;
    }
    for (const Template& row : _template->Templates) {
        engine::SpritePtr mask = _spriteAtlas->GetSprite(row.MaskAsset);
        Puzzle* piece = CreatePiece(row, _image, mask, false);
        if (piece == nullptr) {
            continue;
        }
        engine::Material& material = piece->SpriteRenderer()->material();
        material.SetVector("_MainTexAtlasPos",
                           PuzzleMaterial::AtlasPos(piece->SpriteRenderer()->sprite()->rect));
        // A texture that is not found leaves the material's own value for that slot in place, and
        // the piece is still added.
        if (engine::TexturePtr maskTexture =
                TextureOf(PuzzleResources::MaskTexturePath(row.MaskAsset))) {
            material.SetTexture("_MaskTex", maskTexture);
        }
        if (engine::TexturePtr normals = TextureOf(PuzzleResources::NormalMapPath(row.MaskAsset))) {
            material.SetTexture("_NormalMap", normals);
        }
        out.emplace_back(piece);
    }
    return out;
}

std::vector<engine::Ref<Puzzle>> TemplatePuzzlesCreator1::CreateAdjacentsLists(
    const Puzzle& /*puzzle*/, const std::vector<engine::Ref<Puzzle>>& /*puzzles*/) {
    return {};
}

void TemplatePuzzlesCreator1::OnDestroy() {
    ForgetPieces();
    textures_.clear();
    // The atlas and template are shared pointers, so this gives up the creator's hold and other
    // holders keep theirs.
    _spriteAtlas.reset();
    // The template asset goes with it.
    _template.reset();
}

}  // namespace game::Orvo

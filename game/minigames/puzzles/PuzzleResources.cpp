/*
 * Loads puzzle art from the built-in assets, reporting failures to the log and to the caller as
 * null.
 */
#include "game/minigames/puzzles/PuzzleResources.h"

#include "engine/core/Log.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Resources.h"
#include "game/ui/BuiltInSprites.h"

namespace game::Orvo {

namespace {

const engine::Resources& BuiltIn() {
    // Used while there is no IoSystem; it is made once and lives until the program ends, so a
    // reference to it stays valid.
    static const engine::Resources fallback;
    engine::IoSystem* io = engine::IoSystem::Current();
    return io != nullptr ? io->resources() : fallback;
}

}  // namespace

std::shared_ptr<engine::SpriteAtlas> PuzzleResources::LoadAtlas(const std::string& name) {
    std::string error;
    auto atlas = BuiltInSprites::LoadAtlasAt(BuiltIn(), FOLDER, name, &error);
    if (atlas == nullptr) {
        engine::Log::Error("content error: puzzle atlas \"{}\": {}", name, error);
    }
    return atlas;
}

engine::TexturePtr PuzzleResources::LoadTexture(const std::string& path) {
    const std::string file = std::string(FOLDER) + "/" + path + ".png";
    // Reading and decoding fail apart: a file that cannot be read logs the read's error, one that
    // is no PNG the decoder's.
    engine::ReadResult read = BuiltIn().LoadBytes(file);
    if (!read) {
        engine::Log::Error("content error: puzzle texture \"{}\": {}", file, read.error);
        return nullptr;
    }
    std::string error;
    engine::TexturePtr texture = engine::Texture::FromPng(file, read.bytes, &error);
    if (texture == nullptr) {
        engine::Log::Error("content error: puzzle texture \"{}\": {}", file, error);
    }
    return texture;
}

}  // namespace game::Orvo

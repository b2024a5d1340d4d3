/*
 * Reads sprite atlases by name from the built-in resources and keeps each result, failed ones
 * included, in one cache shared by all callers. A sprite lookup goes through the same cache, so
 * the first sprite asked of an atlas is what reads its table and pages.
 */
#include "game/map/MapArt.h"

#include "engine/core/Log.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Resources.h"
#include "engine/render/SpriteAtlas.h"

#include <map>
#include <string>

namespace game {

std::shared_ptr<engine::SpriteAtlas> MapArt::Atlas(std::string_view name) {
    // The art does not change in a run.
    static std::map<std::string, std::shared_ptr<engine::SpriteAtlas>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) {
        return it->second;
    }
    engine::IoSystem* io = engine::IoSystem::Current();
    // Stands in when no IoSystem is current. It is declared at function level so that the
    // reference below stays valid to the end.
    engine::Resources fallback;
    const engine::Resources& resources = io != nullptr ? io->resources() : fallback;
    const std::string folder = "Sprites/";
    engine::ReadResult table = resources.LoadText(folder + std::string(name) + ".atlas.json");
    std::shared_ptr<engine::SpriteAtlas> atlas;
    std::string error;
    if (!table.ok) {
        error = "no frame table";
    } else if (auto pages = engine::SpriteAtlas::PageNames(table.Text(), &error)) {
        std::vector<engine::Bytes> encoded;
        for (const std::string& page : *pages) {
            engine::ReadResult read = resources.LoadBytes(folder + page);
            if (!read.ok) {
                // The text is also the signal to the check after the loop, which builds no atlas
                // while a page is lacking.
                error = "page " + page + " missing";
                break;
            }
            encoded.push_back(std::move(read.bytes));
        }
        if (error.empty()) {
            // Each page is decoded when its first sprite is drawn.
            atlas = engine::SpriteAtlas::LoadOnFirstUse(std::string(name), table.Text(),
                                                        std::move(encoded), &error);
        }
    }
    if (!atlas) {
        // Kept as missing, so the scene logs it once and builds without that art.
        engine::Log::Error("content: built-in atlas \"{}\" unusable: {}", name, error);
    }
    cache.emplace(std::string(name), atlas);
    return atlas;
}

engine::SpritePtr MapArt::Sprite(std::string_view atlas, std::string_view sprite) {
    std::shared_ptr<engine::SpriteAtlas> a = Atlas(atlas);
    // An unusable atlas gives a null sprite, so callers must expect one.
    return a ? a->GetSprite(sprite) : nullptr;
}

}  // namespace game

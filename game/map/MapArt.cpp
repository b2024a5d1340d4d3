#include "game/map/MapArt.h"

#include "engine/core/Log.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Resources.h"
#include "engine/render/SpriteAtlas.h"

#include <map>
#include <string>

namespace game {

std::shared_ptr<engine::SpriteAtlas> MapArt::Atlas(std::string_view name) {
    // Decoding the pages is the slow part of a map load; the art does not change in a run.
    static std::map<std::string, std::shared_ptr<engine::SpriteAtlas>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) {
        return it->second;
    }
    engine::IoSystem* io = engine::IoSystem::Current();
    engine::Resources fallback;
    const engine::Resources& resources = io != nullptr ? io->resources() : fallback;
    const std::string folder = "Sprites/";
    engine::ReadResult table = resources.LoadText(folder + std::string(name) + ".atlas.json");
    std::shared_ptr<engine::SpriteAtlas> atlas;
    std::string error;
    if (!table.ok) {
        error = "no frame table";
    } else if (auto pages = engine::SpriteAtlas::PageNames(table.Text(), &error)) {
        std::vector<engine::ReadResult> reads;
        for (const std::string& page : *pages) {
            reads.push_back(resources.LoadBytes(folder + page));
            if (!reads.back().ok) {
                error = "page " + page + " missing";
                break;
            }
        }
        if (error.empty()) {
            std::vector<std::span<const uint8_t>> views;
            for (const engine::ReadResult& r : reads) {
                views.emplace_back(r.bytes.data(), r.bytes.size());
            }
            atlas = engine::SpriteAtlas::Load(std::string(name), table.Text(), views, &error);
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
    return a ? a->GetSprite(sprite) : nullptr;
}

}  // namespace game

#pragma once

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Sprites cut from one or more PNG pages by a JSON frame table:
//
//   {
//     "pixelsPerUnit": 100,                // optional, default 100
//     "pages": ["items_0.png", "items_1.png"],
//     "frames": [
//       {"name": "key", "page": 0, "x": 0, "y": 0, "w": 64, "h": 32,
//        "pivot": [0.5, 0.5],              // optional, fraction of the frame
//        "border": [4, 4, 4, 4],           // optional: left, bottom, right, top px
//        "pixelsPerUnit": 100,             // optional, overrides the atlas value
//        "outline": [[[x, y], ...], ...]}  // optional: closed paths of the shape
//     ]
//   }
//
// x, y are the frame's top-left corner in page pixels with y down, as image
// tools give them; outline points are frame pixels the same way round. Page i of the table is the
// i-th PNG handed to Load.
class SpriteAtlas {
public:
    SpriteAtlas(std::string name, std::vector<TexturePtr> pages);

    // Decodes the pages and cuts the frames. A malformed table, a missing or
    // undecodable page, or a frame outside its page gives null and a reason.
    static std::shared_ptr<SpriteAtlas> Load(std::string name, std::string_view frameTableJson,
                                             const std::vector<std::span<const uint8_t>>& pagePngs,
                                             std::string* error = nullptr);
    // The same with each page decoded the first time it is drawn or read; only
    // the pages' headers are checked now. For the game's own art, whose pages
    // are mostly never drawn in a run.
    static std::shared_ptr<SpriteAtlas> LoadOnFirstUse(std::string name,
                                                       std::string_view frameTableJson,
                                                       std::vector<std::vector<uint8_t>> pagePngs,
                                                       std::string* error = nullptr);
    // The same with pages already decoded (generated art, tests).
    static std::shared_ptr<SpriteAtlas> FromTextures(std::string name,
                                                     std::string_view frameTableJson,
                                                     std::vector<TexturePtr> pages,
                                                     std::string* error = nullptr);
    // Page file names listed by a frame table, to fetch before Load.
    static std::optional<std::vector<std::string>> PageNames(std::string_view frameTableJson,
                                                             std::string* error = nullptr);

    const std::string& name() const { return name_; }
    SpritePtr GetSprite(std::string_view spriteName) const;
    std::vector<std::string> spriteNames() const;
    size_t spriteCount() const { return sprites_.size(); }
    const std::vector<TexturePtr>& pages() const { return pages_; }

    void AddSprite(Sprite sprite);

private:
    std::string name_;
    std::vector<TexturePtr> pages_;
    std::map<std::string, SpritePtr, std::less<>> sprites_;
};

// Atlases by name, for lookup by atlas and sprite name.
class SpriteAtlasLibrary {
public:
    void Add(std::shared_ptr<SpriteAtlas> atlas);
    bool Remove(std::string_view atlasName);
    void Clear() { atlases_.clear(); }
    std::shared_ptr<SpriteAtlas> Find(std::string_view atlasName) const;
    SpritePtr GetSprite(std::string_view atlasName, std::string_view spriteName) const;
    size_t size() const { return atlases_.size(); }

private:
    std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> atlases_;
};

}  // namespace engine

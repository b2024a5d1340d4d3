/*
 * Builds sprite atlases from a JSON frame table and page images, and looks sprites up by name.
 * Both loading entry points go through LoadPages, which reads the page names, makes one texture
 * for each and hands them to FromTextures; that cuts the frames and stores them with AddSprite. A
 * problem on the way ends in a null result and a message through Fail, so a caller does not
 * receive a half-filled atlas. Sprites and atlases are shared pointers, so what a lookup returned
 * stays valid after its map entry is replaced or removed.
 */
#include "engine/render/SpriteAtlas.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

namespace engine {

namespace {

using nlohmann::json;

// A null error pointer means the caller wants no reason; the message is then dropped and the null
// result is the only sign of failure.
void Fail(std::string* error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
}

// Leaves out untouched on failure and does not tell a missing key from one of the wrong type.
// Callers with an optional key therefore test contains first, so that absence keeps the default
// while a wrong type is an error.
bool NumberAt(const json& j, const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) {
        return false;
    }
    out = it->get<float>();
    return true;
}

std::optional<json> ParseTable(std::string_view text, std::string* error) {
    // Tables written by some tools start with a byte-order mark.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test turns into an ordinary failure.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Fail(error, "frame table is not a JSON object");
        return std::nullopt;
    }
    // Later code indexes and iterates both keys without testing again, so it relies on this check.
    if (!j.contains("pages") || !j["pages"].is_array() || !j.contains("frames") ||
        !j["frames"].is_array()) {
        Fail(error, "frame table needs \"pages\" and \"frames\" arrays");
        return std::nullopt;
    }
    return j;
}

}  // namespace

SpriteAtlas::SpriteAtlas(std::string name, std::vector<TexturePtr> pages)
    : name_(std::move(name)), pages_(std::move(pages)) {}

std::optional<std::vector<std::string>> SpriteAtlas::PageNames(std::string_view frameTableJson,
                                                               std::string* error) {
    auto j = ParseTable(frameTableJson, error);
    if (!j) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (const json& page : (*j)["pages"]) {
        if (!page.is_string()) {
            Fail(error, "page names must be strings");
            return std::nullopt;
        }
        names.push_back(page.get<std::string>());
    }
    return names;
}

namespace {

// The pages named by the table, each made by `make(name, i, why)`, as one atlas.
template <typename MakePage>
std::shared_ptr<SpriteAtlas> LoadPages(std::string name, std::string_view frameTableJson,
                                       size_t given, MakePage make, std::string* error) {
    auto names = SpriteAtlas::PageNames(frameTableJson, error);
    if (!names) {
        return nullptr;
    }
    // Checked before a page is made: the loop below runs up to given and indexes both the names
    // and the caller's page data with the same i.
    if (names->size() != given) {
        Fail(error,
             fmt::format("atlas {}: table lists {} pages, {} given", name, names->size(), given));
        return nullptr;
    }
    std::vector<TexturePtr> pages;
    for (size_t i = 0; i < given; ++i) {
        std::string why;
        TexturePtr tex = make((*names)[i], i, &why);
        if (!tex) {
            Fail(error, fmt::format("atlas {}: page {}: {}", name, (*names)[i], why));
            return nullptr;
        }
        pages.push_back(std::move(tex));
    }
    // The table is parsed a second time here. The name is moved only now because the messages
    // above still need it.
    return SpriteAtlas::FromTextures(std::move(name), frameTableJson, std::move(pages), error);
}

}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(
    std::string name, std::string_view frameTableJson,
    const std::vector<std::span<const uint8_t>>& pagePngs, std::string* error) {
    return LoadPages(
        std::move(name), frameTableJson, pagePngs.size(),
        [&](const std::string& page, size_t i, std::string* why) {
            // FromPng copies the encoded bytes, so the caller's spans need to stay valid only
            // during this call.
            return Texture::FromPng(page, pagePngs[i], why);
        },
        error);
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadOnFirstUse(std::string name,
                                                         std::string_view frameTableJson,
                                                         std::vector<std::vector<uint8_t>> pagePngs,
                                                         std::string* error) {
    return LoadPages(
        std::move(name), frameTableJson, pagePngs.size(),
        [&](const std::string& page, size_t i, std::string* why) {
            // Moving the bytes out is fine because LoadPages asks for each index once, and
            // pagePngs is this function's own copy, which outlives the call.
            return Texture::FromPngOnFirstUse(page, std::move(pagePngs[i]), why);
        },
        error);
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromTextures(std::string name,
                                                       std::string_view frameTableJson,
                                                       std::vector<TexturePtr> pages,
                                                       std::string* error) {
    auto j = ParseTable(frameTableJson, error);
    if (!j) {
        return nullptr;
    }
    // Repeats the count check of LoadPages for callers that come here directly with their own
    // textures.
    if ((*j)["pages"].size() != pages.size()) {
        Fail(error, fmt::format("atlas {}: table lists {} pages, {} given", name,
                                (*j)["pages"].size(), pages.size()));
        return nullptr;
    }
    float atlasPpu = 100.0f;
    // An absent key keeps 100; a key that is present but not a number rejects the table.
    if (j->contains("pixelsPerUnit") && !NumberAt(*j, "pixelsPerUnit", atlasPpu)) {
        Fail(error, fmt::format("atlas {}: pixelsPerUnit is not a number", name));
        return nullptr;
    }
    // Passes copies, since name is still used in messages and pages is still indexed for each
    // frame.
    auto atlas = std::make_shared<SpriteAtlas>(name, pages);
    size_t index = 0;
    for (const json& f : (*j)["frames"]) {
        // Reports the frame by its position in the table, counted from 0, since the name itself
        // may be what is wrong. The returned nullptr converts to the function's null result.
        auto bad = [&](const std::string& why) {
            Fail(error, fmt::format("atlas {}: frame {}: {}", name, index, why));
            return nullptr;
        };
        if (!f.is_object() || !f.contains("name") || !f["name"].is_string()) {
            return bad("needs a name");
        }
        Sprite s;
        s.name = f["name"].get<std::string>();
        float page = 0, x = 0, y = 0, w = 0, h = 0;
        if (!NumberAt(f, "page", page) || !NumberAt(f, "x", x) || !NumberAt(f, "y", y) ||
            !NumberAt(f, "w", w) || !NumberAt(f, "h", h)) {
            return bad("needs numbers page, x, y, w, h");
        }
        // The range is tested on the float, before the cast, because converting a negative float
        // to size_t is undefined. With two pages, 0 and 1 pass and 2 fails; a fraction is cut off,
        // so 1.5 means page 1. The last test catches a null texture passed to FromTextures.
        if (page < 0 || page >= static_cast<float>(pages.size()) || !pages[size_t(page)]) {
            return bad("page out of range");
        }
        const Texture& tex = *pages[static_cast<size_t>(page)];
        // A frame may touch the page's edge: x 64 with w 64 fits a page 128 wide. Only the size is
        // read, so a page waiting for its first use is not decoded here.
        if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > tex.width() || y + h > tex.height()) {
            return bad(fmt::format("rect {},{} {}x{} outside its {}x{} page", x, y, w, h,
                                   tex.width(), tex.height()));
        }
        // The sprite shares ownership of its page and so keeps the texture alive without the
        // atlas. On a page 256 high, a frame with y 10 and h 32 gets rect.y 256 - 10 - 32 = 214.
        s.texture = pages[static_cast<size_t>(page)];
        // Table y runs down from the top; sprite rects run up from the bottom.
        s.rect = {x, static_cast<float>(tex.height()) - y - h, w, h};
        s.pixelsPerUnit = atlasPpu;
        // The frame's own value overwrites the atlas value just set. It must be above zero because
        // Sprite::bounds divides by it.
        if (f.contains("pixelsPerUnit") &&
            (!NumberAt(f, "pixelsPerUnit", s.pixelsPerUnit) || s.pixelsPerUnit <= 0)) {
            return bad("pixelsPerUnit must be a positive number");
        }
        // Without this key the pivot stays at the centre. Values outside 0..1 are accepted and put
        // the pivot outside the frame.
        if (auto it = f.find("pivot"); it != f.end()) {
            if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() ||
                !(*it)[1].is_number()) {
                return bad("pivot must be [x, y]");
            }
            s.pivot = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        }
        if (auto it = f.find("border"); it != f.end()) {
            if (!it->is_array() || it->size() != 4) {
                return bad("border must be [left, bottom, right, top]");
            }
            float b[4];
            for (size_t k = 0; k < 4; ++k) {
                if (!(*it)[k].is_number() || (*it)[k].get<float>() < 0) {
                    return bad("border values must be non-negative numbers");
                }
                b[k] = (*it)[k].get<float>();
            }
            s.borderLeft = b[0];
            s.borderBottom = b[1];
            s.borderRight = b[2];
            s.borderTop = b[3];
        }
        if (auto it = f.find("outline"); it != f.end()) {
            if (!it->is_array()) {
                return bad("outline must be a list of paths");
            }
            for (const json& path : *it) {
                if (!path.is_array() || path.size() < 3) {
                    return bad("an outline path needs three points or more");
                }
                std::vector<Vec2> points;
                // In a frame 32 high, a table point with y 8 becomes y 24; x is unchanged. Points
                // are not checked against the frame's edges.
                for (const json& p : path) {
                    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
                        return bad("outline points must be [x, y]");
                    }
                    // Down from the frame's top in the table, up from its bottom in the sprite.
                    points.push_back({p[0].get<float>(), h - p[1].get<float>()});
                }
                s.outline.push_back(std::move(points));
            }
        }
        atlas->AddSprite(std::move(s));
        ++index;
    }
    return atlas;
}

// A second sprite of the same name replaces the first, while pointers already handed out keep the
// old one. The key is copied first because the move takes the name away with the sprite.
void SpriteAtlas::AddSprite(Sprite sprite) {
    std::string key = sprite.name;
    sprites_[key] = std::make_shared<const Sprite>(std::move(sprite));
}

SpritePtr SpriteAtlas::GetSprite(std::string_view spriteName) const {
    auto it = sprites_.find(spriteName);
    return it == sprites_.end() ? nullptr : it->second;
}

// Names come out in the map's sorted order, not in the order of the frame table.
std::vector<std::string> SpriteAtlas::spriteNames() const {
    std::vector<std::string> names;
    for (const auto& [n, s] : sprites_) {
        names.push_back(n);
    }
    return names;
}

void SpriteAtlasLibrary::Add(std::shared_ptr<SpriteAtlas> atlas) {
    if (atlas) {
        // Copied before the move: an assignment evaluates its right side first, so calling
        // atlas->name() inside the brackets would use an emptied pointer.
        std::string key = atlas->name();
        atlases_[key] = std::move(atlas);
    }
}

// Drops only the library's own reference; holders of the atlas or its sprites can go on using
// them.
bool SpriteAtlasLibrary::Remove(std::string_view atlasName) {
    auto it = atlases_.find(atlasName);
    if (it == atlases_.end()) {
        return false;
    }
    atlases_.erase(it);
    return true;
}

std::shared_ptr<SpriteAtlas> SpriteAtlasLibrary::Find(std::string_view atlasName) const {
    auto it = atlases_.find(atlasName);
    return it == atlases_.end() ? nullptr : it->second;
}

// Gives null both for an unknown atlas and for an unknown sprite in a known one.
SpritePtr SpriteAtlasLibrary::GetSprite(std::string_view atlasName,
                                        std::string_view spriteName) const {
    auto atlas = Find(atlasName);
    return atlas ? atlas->GetSprite(spriteName) : nullptr;
}

}  // namespace engine

#pragma once

#include "game/content/ResourceLoader.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Resources;
class SpriteAtlas;
}  // namespace engine

namespace game {

// The sprite lists shipped with the game ("Sprites/<TYPE>.atlas.json" in the
// built-in assets, one atlas per list type: resource icons, UI art, shop and
// collection pictures...). They sit on one object that lives for the whole
// run, so every scene finds them through the asset manager.
class BuiltInSprites {
public:
    static constexpr const char* OBJECT_NAME = "BuiltInSprites";

    // The atlas of a list type, or null (with the reason) when it is not shipped
    // or does not read.
    static std::shared_ptr<engine::SpriteAtlas> LoadAtlas(const engine::Resources& resources,
                                                          ResourceLoader::LoaderType type,
                                                          std::string* error = nullptr);
    // Any atlas of the built-in assets: "<folder>/<name>.atlas.json" with its
    // pages beside it; null with the reason when it is missing or does not read.
    static std::shared_ptr<engine::SpriteAtlas> LoadAtlasAt(const engine::Resources& resources,
                                                            const std::string& folder,
                                                            const std::string& name,
                                                            std::string* error = nullptr);
    // One list component per shipped atlas, on the lasting object; a second
    // call gives the object made by the first.
    static engine::GameObject* Create();

    static std::string_view TypeName(ResourceLoader::LoaderType type);
};

}  // namespace game

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/render/Sprite.h"
#include "game/content/AtlasRequests.h"
#include "game/content/ResourceLoader.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class SpriteAtlas;
}

namespace game {

// The lookup hub of every sprite: sprite lists by category and the atlases of
// downloaded bundles, plus the late-bound atlas requests of placed sprites.
class AssetManager final : public engine::Component {
public:
    std::map<std::string, std::shared_ptr<engine::SpriteAtlas>> spriteAtlases;
    std::map<ResourceLoader::LoaderType, engine::Ref<ResourceLoader>> loaders;
    std::map<std::string, AtlasRequests::Callback> callbacks;

    // The first list of a type stays.
    void AddLoader(ResourceLoader* loader);
    void RemoveLoader(ResourceLoader::LoaderType loaderType);
    engine::SpritePtr GetSprite(ResourceLoader::LoaderType loaderType, const std::string& id) const;
    const std::vector<SpriteResource>* GetSprites(ResourceLoader::LoaderType loaderType) const;

    // The first atlas under a key stays.
    void AddSpriteAtlas(const std::string& sceneId, std::shared_ptr<engine::SpriteAtlas> atlas);
    void RemoveSpriteAtlas(const std::string& sceneId);
    std::shared_ptr<engine::SpriteAtlas> GetSpriteAtlas(const std::string& sceneId) const;
    engine::SpritePtr GetSpriteFromAtlas(const std::string& sceneId, const std::string& name) const;
    std::optional<std::vector<engine::SpritePtr>> GetAllSpritesFromAtlas(
        const std::string& sceneId) const;
    // The current location's screen image of an item.
    engine::SpritePtr GetSprite(const std::string& id) const;

    // Answers the pending requests whose atlas is registered, then drops them all.
    void InvokeAtlasCallbacks();

protected:
    void Awake() override;

private:
    void OnAtlasRequested(const std::string& tag, const AtlasRequests::Callback& callback);

    engine::Subscription atlasRequested_;
};

}  // namespace game

/*
 * Answers sprite lookups from two registries: sprite lists keyed by loader type, and downloaded
 * atlases keyed by scene id. A lookup that finds no loader or atlas gives null or an empty
 * optional instead of failing. Requests for atlases that have not arrived come in through the
 * AtlasRequests signal and wait by tag. InvokeAtlasCallbacks matches those tags against the scene
 * ids, so an atlas has to be added before that call for its request to be answered.
 */
#include "game/content/AssetManager.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"

namespace game {

void AssetManager::Awake() {
    // An instance that was refused the slot stops here, so it does not also subscribe and collect
    // requests.
    if (!GameManager::Register(GameManager::AssetManager, this)) {
        return;
    }
    atlasRequested_ = AtlasRequests::Requested().Subscribe(
        [this](const std::string& tag, const AtlasRequests::Callback& callback) {
            OnAtlasRequested(tag, callback);
        });
}

void AssetManager::AddLoader(ResourceLoader* loader) {
    if (loader == nullptr) {
        return;
    }
    auto it = loaders.find(loader->Type());
    if (it != loaders.end() && it->second) {
        return;
    }
    // Assignment also fills an entry whose reference is empty, so a type can be registered again
    // once its loader is gone.
    loaders[loader->Type()] = engine::Ref<ResourceLoader>(loader);
}

void AssetManager::RemoveLoader(ResourceLoader::LoaderType loaderType) {
    loaders.erase(loaderType);
}

engine::SpritePtr AssetManager::GetSprite(ResourceLoader::LoaderType loaderType,
                                          const std::string& id) const {
    auto it = loaders.find(loaderType);
    if (it == loaders.end() || !it->second) {
        return nullptr;
    }
    return it->second->GetSprite(id);
}

const std::vector<SpriteResource>* AssetManager::GetSprites(
    ResourceLoader::LoaderType loaderType) const {
    auto it = loaders.find(loaderType);
    if (it == loaders.end() || !it->second) {
        return nullptr;
    }
    return &it->second->GetList();
}

void AssetManager::AddSpriteAtlas(const std::string& sceneId,
                                  std::shared_ptr<engine::SpriteAtlas> atlas) {
    if (atlas == nullptr) {
        return;
    }
    // emplace leaves an existing entry alone, so replacing an atlas takes a RemoveSpriteAtlas
    // first.
    spriteAtlases.emplace(sceneId, std::move(atlas));
}

void AssetManager::RemoveSpriteAtlas(const std::string& sceneId) {
    // Sprites already handed out keep their textures alive through their own pointers.
    spriteAtlases.erase(sceneId);
}

std::shared_ptr<engine::SpriteAtlas> AssetManager::GetSpriteAtlas(
    const std::string& sceneId) const {
    auto it = spriteAtlases.find(sceneId);
    return it == spriteAtlases.end() ? nullptr : it->second;
}

engine::SpritePtr AssetManager::GetSpriteFromAtlas(const std::string& sceneId,
                                                   const std::string& name) const {
    auto atlas = GetSpriteAtlas(sceneId);
    return atlas ? atlas->GetSprite(name) : nullptr;
}

std::optional<std::vector<engine::SpritePtr>> AssetManager::GetAllSpritesFromAtlas(
    const std::string& sceneId) const {
    auto atlas = GetSpriteAtlas(sceneId);
    // An empty optional means no atlas under this key, while an empty vector means an atlas
    // without sprites.
    if (atlas == nullptr) {
        return std::nullopt;
    }
    std::vector<engine::SpritePtr> out;
    for (const std::string& name : atlas->spriteNames()) {
        out.push_back(atlas->GetSprite(name));
    }
    return out;
}

engine::SpritePtr AssetManager::GetSprite(const std::string& id) const {
    ContentManager* content = GameManager::ContentManager.Get();
    if (content == nullptr) {
        return nullptr;
    }
    const SlotImage* image = content->GetImage(
        GameManager::LocationId, id, GameManager::SceneVersion, SlotImage::ImageType::Screen);
    // The content record only supplies the sprite's name; the picture comes from the atlas
    // registered under the current location's id.
    return image ? GetSpriteFromAtlas(GameManager::LocationId, image->name) : nullptr;
}

void AssetManager::OnAtlasRequested(const std::string& tag,
                                    const AtlasRequests::Callback& callback) {
    // While one request for a tag waits, later ones for the same tag are dropped.
    callbacks.emplace(tag, callback);
}

void AssetManager::InvokeAtlasCallbacks() {
    // The requests are moved out before any callback runs, so a callback that makes a new request
    // adds to the emptied member and not to the map being walked.
    auto pending = std::move(callbacks);
    callbacks.clear();
    for (auto& [tag, callback] : pending) {
        auto it = spriteAtlases.find(tag);
        if (it != spriteAtlases.end() && callback) {
            callback(it->second);
        } else {
            engine::Log::Debug("assets: no atlas \"{}\" for a late-bound request", tag);
        }
    }
}

}  // namespace game

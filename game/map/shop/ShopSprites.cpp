/*
 * Looks up sprites for the shop rows through the asset manager, giving null when the manager is
 * absent.
 */
#include "game/map/shop/ShopSprites.h"

#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"

namespace game {
namespace {

// Shared by all the lookups, so the missing manager is logged in one place.
engine::SpritePtr Get(ResourceLoader::LoaderType type, const std::string& name) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    if (assets == nullptr) {
        GameManager::LogEmptySlot("AssetManager", "GetSprite");
        return nullptr;
    }
    return assets->GetSprite(type, name);
}

}  // namespace

engine::SpritePtr ShopSprites::ResourceIcon(Config::Resources resource) {
    const ContentManager* content = GameManager::ContentManager.Get();
    // The full qualification is needed: inside this class plain Resource names the static method
    // below, not the record type. An unknown resource ends in null without a log entry.
    const ::game::Resource* r = content != nullptr ? content->GetResource(resource) : nullptr;
    return r != nullptr ? Get(ResourceLoader::LoaderType::RESOURCE, r->image) : nullptr;
}

engine::SpritePtr ShopSprites::Resource(const std::string& name) {
    return Get(ResourceLoader::LoaderType::RESOURCE, name);
}

engine::SpritePtr ShopSprites::Statue(const std::string& name) {
    return Get(ResourceLoader::LoaderType::STATUE, name);
}

}  // namespace game

/*
 * Indexes a sprite list by id on waking and then registers with the asset manager; lookups read
 * that index, so rows added to spritesList afterwards are not found.
 */
#include "game/content/ResourceLoader.h"

#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"

namespace game {

void ResourceLoader::Awake() {
    for (const SpriteResource& row : spritesList) {
        // With a repeated id the last row wins.
        sprites_[row.id] = row.sprite;
    }
    if (AssetManager* assets = GameManager::AssetManager.Get()) {
        assets->AddLoader(this);
    }
}

void ResourceLoader::OnDestroy() {
    if (AssetManager* assets = GameManager::AssetManager.Get()) {
        assets->RemoveLoader(type);
    }
}

engine::SpritePtr ResourceLoader::GetSprite(const std::string& id) const {
    auto it = sprites_.find(id);
    return it == sprites_.end() ? nullptr : it->second;
}

}  // namespace game

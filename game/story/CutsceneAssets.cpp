#include "game/story/CutsceneAssets.h"

#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "game/audio/AudioManager.h"
#include "game/audio/Sound.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"

namespace game::Cutscene {

namespace {
constexpr std::string_view kSounds = "sounds/";
}

std::any CutsceneAssets::Resolve(std::string_view name, const std::string& locationAtlas) {
    if (name.starts_with(kSounds)) {
        AudioManager* audio = GameManager::AudioManager.Get();
        if (audio == nullptr) {
            GameManager::LogEmptySlot("AudioManager", "FindSound");
            return {};
        }
        const Sound* sound = audio->FindSound(name.substr(kSounds.size()));
        return sound != nullptr ? std::any(engine::AudioClipPtr(sound->Clip)) : std::any();
    }
    AssetManager* assets = GameManager::AssetManager.Get();
    if (assets == nullptr) {
        GameManager::LogEmptySlot("AssetManager", "GetSpriteFromAtlas");
        return {};
    }
    const size_t slash = name.find('/');
    const std::string atlas =
        slash == std::string_view::npos ? locationAtlas : std::string(name.substr(0, slash));
    const std::string sprite =
        std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
    engine::SpritePtr found = assets->GetSpriteFromAtlas(atlas, sprite);
    return found != nullptr ? std::any(found) : std::any();
}

}  // namespace game::Cutscene

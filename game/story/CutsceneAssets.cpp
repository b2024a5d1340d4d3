/*
 * Turns an asset name from a template into a std::any, picking the source by the name's prefix and
 * asking the matching manager for it. A name with no known prefix is treated as an atlas sprite.
 * An empty manager slot or an asset that is not found gives an empty std::any, so callers have to
 * test for a value first.
 */
#include "game/story/CutsceneAssets.h"

#include "engine/audio/AudioClip.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "game/audio/AudioManager.h"
#include "game/audio/Sound.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"

namespace game::Cutscene {

namespace {
constexpr std::string_view kSounds = "sounds/";
constexpr std::string_view kBundleText = "text/";
constexpr std::string_view kBuiltInText = "builtin/";
constexpr std::string_view kUiSprite = "ui/";
}  // namespace

// The prefixes are tested before the name is split, so an atlas called "ui", "text", "sounds" or
// "builtin" cannot be reached by a slashed name.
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
    if (name.starts_with(kBundleText)) {
        ContentManager* content = GameManager::ContentManager.Get();
        if (content == nullptr) {
            GameManager::LogEmptySlot("ContentManager", "GetBundleText");
            return {};
        }
        auto text = content->GetBundleText(std::string(name.substr(kBundleText.size())));
        // A std::any holding a null pointer still has a value, so null becomes an empty one here.
        return text != nullptr ? std::any(text) : std::any();
    }
    if (name.starts_with(kBuiltInText)) {
        engine::IoSystem* io = engine::IoSystem::Current();
        // Stands in when no IoSystem is current, so the read below needs no second path.
        const engine::Resources fallback;
        const engine::Resources& resources = io != nullptr ? io->resources() : fallback;
        // The resource root refuses a path that would leave it.
        engine::ReadResult read = resources.LoadText(name.substr(kBuiltInText.size()));
        if (!read) {
            return {};
        }
        return std::any(std::make_shared<const std::string>(read.Text()));
    }
    AssetManager* assets = GameManager::AssetManager.Get();
    if (assets == nullptr) {
        GameManager::LogEmptySlot("AssetManager", "GetSpriteFromAtlas");
        return {};
    }
    // "ui/<name>": the game's own interface sprites (buttons, icons, bars).
    if (name.starts_with(kUiSprite)) {
        engine::SpritePtr ui = assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS,
                                                 std::string(name.substr(kUiSprite.size())));
        return ui != nullptr ? std::any(ui) : std::any();
    }
    const size_t slash = name.find('/');
    // "park/bench" is sprite "bench" of atlas "park"; a plain "bench" is looked up in
    // locationAtlas. Only the first slash splits: "park/a/b" asks for "a/b".
    const std::string atlas =
        slash == std::string_view::npos ? locationAtlas : std::string(name.substr(0, slash));
    const std::string sprite =
        std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
    engine::SpritePtr found = assets->GetSpriteFromAtlas(atlas, sprite);
    return found != nullptr ? std::any(found) : std::any();
}

}  // namespace game::Cutscene

/*
 * Turns the current location id into a built object tree: it finds the location's entry, picks a
 * template, parses it on first need and instantiates it with a resolver for its sprites. Awake
 * does all of this, and Start then acts on the outcome. A failure is only noted in failed_ during
 * Awake; Start reads the flag and either leaves for the map or releases the Back button.
 */
#include "game/story/CutsceneCreator.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/templates/ObjectTemplate.h"
#include "game/content/AssetManager.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/loader/GameSceneLoader.h"
#include "game/save/PlayerManager.h"
#include "game/story/CutsceneAssets.h"
#include "game/story/CutsceneLists.h"
#include "game/story/CutsceneLoader.h"

namespace game::Cutscene {

void CutsceneCreator::Awake() {
    if (allCutscenes.empty()) {
        allCutscenes = CutsceneLists::LoadBuiltIn().cutscenes;
    }
    CreateCutscene();
}

void CutsceneCreator::Start() {
    if (failed_) {
        LeaveForMap();
        return;
    }
    // The Back button is released only on this path; after a failure it stays disabled while the
    // map loads.
    StartRoutine(ReleaseBackButtonAtFrameEnd());
}

engine::Routine CutsceneCreator::ReleaseBackButtonAtFrameEnd() {
    co_await engine::EndOfFrame();
    GameManager::DisableBackButton = false;
}

void CutsceneCreator::CreateCutscene() {
    const std::string& locationId = GameManager::LocationId;
    CutsceneData* entry = nullptr;
    // The first entry with the id wins, so a later duplicate has no effect.
    for (CutsceneData& data : allCutscenes) {
        if (data.Id == locationId) {
            entry = &data;
            break;
        }
    }
    if (entry == nullptr) {
        engine::Log::Error("content error: the story location \"{}\" has no template entry",
                           locationId);
        failed_ = true;
        return;
    }
    if (AssetManager* assets = GameManager::AssetManager.Get()) {
        assets->InvokeAtlasCallbacks();
    } else {
        GameManager::LogEmptySlot("AssetManager", "InvokeAtlasCallbacks");
    }
    // Only a puzzle already played takes the variant: IsPuzzle true and played gives
    // VariantTemplate, while a story location gives Template even on a repeat visit. Without a
    // player manager the variant stays off.
    bool variant = false;
    if (entry->IsPuzzle) {
        if (PlayerManager* player = GameManager::PlayerManager.Get()) {
            variant = player->IsMiniGamePlayed(locationId);
        } else {
            GameManager::LogEmptySlot("PlayerManager", "IsMiniGamePlayed");
        }
    }
    const std::string& name = variant ? entry->VariantTemplate : entry->Template;
    // A reference into the entry, so the template parsed below stays there and a second call for
    // the same location skips the reading and parsing.
    std::shared_ptr<const engine::ObjectTemplate>& asset =
        variant ? entry->VariantTemplateAsset : entry->TemplateAsset;
    std::string error;
    if (asset == nullptr) {
        asset = CutsceneLists::LoadTemplate(name, &error);
    }
    if (asset == nullptr) {
        engine::Log::Error("content error: story \"{}\": {}", locationId, error);
        failed_ = true;
        return;
    }
    // Sprites named without an atlas come from the location's own.
    std::string atlas = locationId;
    if (auto* loader = engine::GameObject::FindObjectOfType<CutsceneLoader>(true)) {
        if (const CutsceneResourceData* data = loader->GetData(locationId)) {
            atlas = data->AssetBundleName;
        }
    }
    engine::TemplateInstantiateOptions options;
    // Captured by value, so the resolver does not depend on this function's local atlas.
    options.assets = [atlas](std::string_view assetName) {
        return CutsceneAssets::Resolve(assetName, atlas);
    };
    engine::GameObject* root = asset->Instantiate(nullptr, &error, options);
    if (root == nullptr) {
        engine::Log::Error("content error: story \"{}\": {}", locationId, error);
        failed_ = true;
        return;
    }
    root->transform()->SetPosition({0.0f, 0.0f, 0.0f});
    root->transform()->SetRotation(0.0f);
    instance_ = root;
}

void CutsceneCreator::LeaveForMap() {
    GameManager::DisableBackButton = true;
    GameManager::OpenChangingWindowOnLastSector = true;
    // The overlay is optional: without one the map scene is loaded directly.
    if (::game::GameSceneLoader* overlay = GameSceneLoader.Get()) {
        overlay->ShowLoadingScreen(Config::MAP_SCENE_ID);
    } else {
        engine::Engine::Get().scenes().LoadSceneAsync(Config::MAP_SCENE_ID);
    }
}

}  // namespace game::Cutscene

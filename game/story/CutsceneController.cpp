#include "game/story/CutsceneController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "game/audio/AudioManager.h"
#include "game/audio/Sound.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/content/records/LocationRecords.h"
#include "game/core/Config.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/loader/GameSceneLoader.h"
#include "game/save/PlayerManager.h"
#include "game/story/CutsceneCreator.h"
#include "game/story/FallbackAction.h"
#include "game/story/interaction/HintController.h"

namespace game::Cutscene {

void CutsceneController::OnActivate() {}

void CutsceneController::Start() {
    Execute();
}

void CutsceneController::Execute() {
    // One cutscene's validator must not leave the nudges of every later one off.
    FallbackAction::Enabled = true;
    if (AssetManager* assets = GameManager::AssetManager.Get()) {
        assets->InvokeAtlasCallbacks();
    } else {
        GameManager::LogEmptySlot("AssetManager", "InvokeAtlasCallbacks");
    }
    AudioManager* audio = GameManager::AudioManager.Get();
    if (audio != nullptr) {
        audio->StopAll(Sound::Type::Music);
    } else {
        GameManager::LogEmptySlot("AudioManager", "StopAll");
    }
    const Location* location = nullptr;
    if (ContentManager* content = GameManager::ContentManager.Get()) {
        location = content->GetLocation(GameManager::MapId, GameManager::SectorId,
                                        GameManager::LocationId);
    } else {
        GameManager::LogEmptySlot("ContentManager", "GetLocation");
    }
    if (location != nullptr && !location->cutsceneLocation.cutsceneMusicId.empty() &&
        audio != nullptr) {
        audio->PlaySound(location->cutsceneLocation.cutsceneMusicId);
    }
    SequenceAction::Execute();
    // A tree whose steps all finished at once has left already.
    if (finished_) {
        return;
    }
    if (HintController* hints = _hintController.Get()) {
        hint_ = hints->OnHint.Subscribe([this] { UseHint(); });
    }
    engine::Input::SetMultiTouchEnabled(false);
}

void CutsceneController::Finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    hint_.Reset();
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->ResetTimes();
    } else {
        GameManager::LogEmptySlot("AudioManager", "ResetTimes");
    }
    const std::string locationId = GameManager::LocationId;
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->AddWatchedCutscene(locationId);
        // Saved now: a quit from the exit window does not save, and the energy
        // paid for this story is already in the save.
        player->SaveData();
    } else {
        GameManager::LogEmptySlot("PlayerManager", "AddWatchedCutscene");
    }
    GameManager::OpenChangingWindowOnLastSector = true;
    GameManager::DisableBackButton = true;
    if (AssetManager* assets = GameManager::AssetManager.Get()) {
        assets->RemoveSpriteAtlas(locationId);
    } else {
        GameManager::LogEmptySlot("AssetManager", "RemoveSpriteAtlas");
    }
    if (ContentManager* content = GameManager::ContentManager.Get()) {
        content->RemoveLayers(locationId);
    } else {
        GameManager::LogEmptySlot("ContentManager", "RemoveLayers");
    }
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->OnCutsceneComplete.Dispatch(locationId);
    } else {
        GameManager::LogEmptySlot("EventManager", "OnCutsceneComplete");
    }
    engine::Input::SetMultiTouchEnabled(true);
    CutsceneCreator* creator = engine::GameObject::FindObjectOfType<CutsceneCreator>(true);
    GameSceneLoader* overlay = creator != nullptr ? creator->GameSceneLoader.Get() : nullptr;
    if (overlay != nullptr) {
        overlay->ShowLoadingScreen(Config::MAP_SCENE_ID);
    } else {
        engine::Log::Error("story: no loading overlay to leave \"{}\" by", locationId);
        engine::Engine::Get().scenes().LoadSceneAsync(Config::MAP_SCENE_ID);
    }
}

void CutsceneController::UseHint() {
    Action* current = GetCurrent();
    _current = current;
    HintController* hints = _hintController.Get();
    if (current == nullptr || hints == nullptr || !current->IsHintAvailable()) {
        return;
    }
    hintedCompletion_ =
        current->OnActionCompleted.Subscribe([this](Action* done) { BreakHint(done); });
    current->UseHint(*hints);
}

void CutsceneController::BreakHint(Action* /*action*/) {
    hintedCompletion_.Reset();
    _current.Reset();
    if (HintController* hints = _hintController.Get()) {
        hints->Break();
    }
}

}  // namespace game::Cutscene

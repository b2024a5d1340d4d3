/*
 * Runs a story's step tree from Start and leaves for the map when it ends. Execute resets shared
 * state, swaps the music and starts the inherited sequence; if that is still running, it then
 * listens for hint requests. Finish marks the location as watched, saves and leaves, once only.
 * UseHint passes a hint request to the current step, and BreakHint ends the hint when that step
 * completes.
 */
#include "game/story/CutsceneController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/audio/AudioManager.h"
#include "game/audio/Sound.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/content/records/LocationRecords.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/save/PlayerManager.h"
#include "game/story/FallbackAction.h"
#include "game/story/interaction/HintController.h"
#include "game/story/scripted/ScriptedCutscene.h"

namespace game::Cutscene {

// Activation starts nothing; the run begins in Start.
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
    // StopAll above has to come first, or it would stop this music too. A location with an empty
    // cutsceneMusicId leaves the music stopped.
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
    // Set before the save and the leave, so a nested or repeated call does neither twice; Execute
    // also reads it to see that the story has ended.
    finished_ = true;
    hint_.Reset();
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->AddWatchedCutscene(GameManager::LocationId);
        // Saved now: a quit from the exit window does not save, and the energy
        // paid for this story is already in the save.
        player->SaveData();
    } else {
        GameManager::LogEmptySlot("PlayerManager", "AddWatchedCutscene");
    }
    GameManager::OpenChangingWindowOnLastSector = true;
    ScriptedCutscene::LeaveForMap();
}

void CutsceneController::UseHint() {
    // Asked for anew at each request, since the sequence moves on between hints.
    Action* current = GetCurrent();
    _current = current;
    HintController* hints = _hintController.Get();
    if (current == nullptr || hints == nullptr || !current->IsHintAvailable()) {
        return;
    }
    // Subscribed before the hint starts, so a step that completes during UseHint still ends its
    // hint.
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

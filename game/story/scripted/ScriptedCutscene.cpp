/*
 * Supplies the steps that scripted cutscenes have in common, from finding their content to
 * returning to the map. The methods keep no state of their own: they read the map, sector and
 * location ids from GameManager, so those must be set before a call. ResourceEntry feeds
 * PlayVideo, while CurrentLocation feeds the music, the dialogs and the completion event. Videos
 * and dialogs report their end through callbacks, on which a caller chains its next step. Finish
 * and ShortFinish both run MarkCompleted before they start loading the map, so progress is stored
 * first.
 */
#include "game/story/scripted/ScriptedCutscene.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoPlayer.h"
#include "game/audio/AudioManager.h"
#include "game/audio/Sound.h"
#include "game/audio/VideoSound.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/content/records/LocationRecords.h"
#include "game/core/Config.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/loader/GameSceneLoader.h"
#include "game/save/PlayerManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvoManager.h"
#include "game/story/CutsceneCreator.h"
#include "game/story/CutsceneLoader.h"
#include "game/story/CutsceneResourceData.h"
#include "game/story/dialog/DialogManager.h"

namespace game::Cutscene {

const CutsceneResourceData* ScriptedCutscene::ResourceEntry() {
    auto* loader = engine::GameObject::FindObjectOfType<CutsceneLoader>(true);
    return loader != nullptr ? loader->GetData(GameManager::LocationId) : nullptr;
}

const Location* ScriptedCutscene::CurrentLocation() {
    if (ContentManager* content = GameManager::ContentManager.Get()) {
        return content->GetLocation(GameManager::MapId, GameManager::SectorId,
                                    GameManager::LocationId);
    }
    GameManager::LogEmptySlot("ContentManager", "GetLocation");
    return nullptr;
}

void ScriptedCutscene::PlayLocationMusic() {
    AudioManager* audio = GameManager::AudioManager.Get();
    if (audio == nullptr) {
        GameManager::LogEmptySlot("AudioManager", "StopAll");
        return;
    }
    // The old music stops before the location is looked up, so a location without a music id, or
    // no location at all, plays on without music.
    audio->StopAll(Sound::Type::Music);
    const Location* location = CurrentLocation();
    if (location != nullptr && !location->cutsceneLocation.cutsceneMusicId.empty()) {
        audio->PlaySound(location->cutsceneLocation.cutsceneMusicId);
    }
}

std::string ScriptedCutscene::DialogId(size_t index) {
    const Location* location = CurrentLocation();
    if (location == nullptr) {
        engine::Log::Error("content error: story \"{}\" has no location record",
                           GameManager::LocationId);
        return {};
    }
    const std::vector<std::string>& dialogs = location->cutsceneLocation.dialogs;
    // The index counts from 0: with two dialogs, 0 and 1 are valid and 2 is reported. An empty id
    // inside the list is treated the same way, so callers need to test just for an empty result.
    if (index >= dialogs.size() || dialogs[index].empty()) {
        engine::Log::Error("content error: story \"{}\" has no dialog {}", location->id, index);
        return {};
    }
    return dialogs[index];
}

bool ScriptedCutscene::PlayDialog(size_t index, IWindow* window, engine::Object* owner,
                                  const std::string& key, std::function<void()> onDone) {
    const std::string id = DialogId(index);
    DialogManager* dialogs = GameManager::DialogManager.Get();
    EventManager* events = GameManager::EventManager.Get();
    if (dialogs == nullptr || events == nullptr) {
        GameManager::LogEmptySlot(dialogs == nullptr ? "DialogManager" : "EventManager", "Create");
        return false;
    }
    if (id.empty()) {
        return false;
    }
    dialogs->Create(id, window, false);
    // The lines are known only after Create. Registering onDone before this check would leave a
    // one-time listener behind for a dialog that never completes, and the next dialog's completion
    // would set it off.
    if (dialogs->dialogs.empty()) {
        engine::Log::Error("content error: dialog \"{}\" of story \"{}\" has no lines", id,
                           GameManager::LocationId);
        return false;
    }
    events->AddOnce(EventManager::DIALOG_COMPLETED, owner, key, std::move(onDone));
    return true;
}

void ScriptedCutscene::PlayVideo(engine::VideoPlayer& player, size_t index,
                                 engine::Subscription& endSub, engine::Subscription& errorSub,
                                 std::function<void()> onEnd) {
    const CutsceneResourceData* entry = ResourceEntry();
    if (entry == nullptr || index >= entry->Videos.size()) {
        engine::Log::Error("content error: story \"{}\" has no video {}", GameManager::LocationId,
                           index);
        // Any subscriptions from an earlier video are dropped, then onEnd runs before PlayVideo
        // returns. Callers must therefore have their own state ready before the call, not after
        // it.
        endSub.Reset();
        errorSub.Reset();
        onEnd();
        return;
    }
    // Both handlers below hold a copy of finish, so the callback sits behind a shared pointer.
    // Whichever signal comes first empties it, and the other then finds nothing to run. The two
    // subscriptions are captured by reference and must outlive the playback.
    auto once = std::make_shared<std::function<void()>>(std::move(onEnd));
    auto finish = [once, &endSub, &errorSub] {
        // Both subscriptions are released before the callback runs. The callback may start the
        // next video with the same two variables, and a reset after it would cut off the
        // subscriptions just made.
        endSub.Reset();
        errorSub.Reset();
        if (*once) {
            auto fn = std::move(*once);
            *once = nullptr;
            fn();
        }
    };
    // The handlers are attached before the address is set and playback starts, so an error raised
    // during either step still reaches finish.
    endSub = player.loopPointReached.Subscribe([finish](engine::VideoPlayer&) { finish(); });
    errorSub = player.errorReceived.Subscribe(
        [finish, name = entry->Videos[index]](engine::VideoPlayer&, const std::string& error) {
            engine::Log::Error("content error: story video \"{}\" does not play: {}", name, error);
            finish();
        });
    player.SetUrl(CutsceneLoader::VideoPath(entry->Videos[index]).string());
    RouteVideoSound(player);
    player.Play();
}

void ScriptedCutscene::SetHudMask(engine::Camera* hudCamera, bool videoPlaying,
                                  uint32_t whenVideoPlay, uint32_t whenVideoNotPlay) {
    if (hudCamera != nullptr) {
        hudCamera->SetCullingMask(videoPlaying ? whenVideoPlay : whenVideoNotPlay);
    }
}

void ScriptedCutscene::RefillHintButton(engine::GameObject* owner,
                                        engine::Ref<engine::Button> button,
                                        engine::Ref<engine::Image> fill,
                                        engine::Ref<engine::ParticleSystem> ring1,
                                        engine::Ref<engine::ParticleSystem> ring2, float seconds) {
    if (engine::Button* b = button.Get()) {
        b->SetInteractable(false);
    }
    if (engine::Image* f = fill.Get()) {
        f->SetFillAmount(0.0f);
    }
    // One value drives both displays: at v = 0.25 the image is a quarter full and each ring spans
    // 90 degrees. The references are resolved on each step because the objects may go away while
    // the tween runs.
    engine::Tweens::Value(owner, 0.0f, 1.0f, seconds, [fill, ring1, ring2](float v) {
        if (engine::Image* f = fill.Get()) {
            f->SetFillAmount(v);
        }
        for (engine::ParticleSystem* ring : {ring1.Get(), ring2.Get()}) {
            if (ring != nullptr) {
                ring->arcDegrees = v * 360.0f;
            }
        }
    }).OnComplete([button] {
        if (engine::Button* b = button.Get()) {
            b->SetInteractable(true);
        }
    });
}

void ScriptedCutscene::MarkCompleted() {
    const std::string locationId = GameManager::LocationId;
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        GameManager::LogEmptySlot("PlayerManager", "IsCutsceneWatched");
    }
    const Location* location = CurrentLocation();
    // The watched state is tested before AddWatchedCutscene sets it below, so a replay reports no
    // event. Swapping the two would suppress the event on the first viewing as well.
    if (player != nullptr && !player->IsCutsceneWatched(locationId) && location != nullptr &&
        !location->cutsceneLocation.eventId.empty()) {
        const std::string& eventId = location->cutsceneLocation.eventId;
        if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
            analytics->ReportEvent(eventId);
        } else {
            GameManager::LogEmptySlot("AnalyticsManager", "ReportEvent");
        }
        if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
            orvo->ReportEvent(eventId, false);
        } else {
            GameManager::LogEmptySlot("OrvoManager", "ReportEvent");
        }
    }
    if (player != nullptr) {
        player->AddWatchedCutscene(locationId);
        // Saved now, as every story's end is: a quit before the next save would lose it.
        player->SaveData();
    }
    GameManager::OpenChangingWindowOnLastSector = true;
}

void ScriptedCutscene::LeaveForMap() {
    const std::string locationId = GameManager::LocationId;
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->ResetTimes();
    } else {
        GameManager::LogEmptySlot("AudioManager", "ResetTimes");
    }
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
        // Listeners run after the atlas and layers were removed, so they cannot count on the
        // location's art. They get the local copy of the id, which stays the same even if one of
        // them changes GameManager::LocationId.
        events->OnCutsceneComplete.Dispatch(locationId);
    } else {
        GameManager::LogEmptySlot("EventManager", "OnCutsceneComplete");
    }
    engine::Input::SetMultiTouchEnabled(true);
    CutsceneCreator* creator = engine::GameObject::FindObjectOfType<CutsceneCreator>(true);
    GameSceneLoader* overlay = creator != nullptr ? creator->GameSceneLoader.Get() : nullptr;
    // The overlay belongs to the CutsceneCreator. When either is absent the map is loaded
    // directly, so the player still gets out of the cutscene.
    if (overlay != nullptr) {
        overlay->ShowLoadingScreen(Config::MAP_SCENE_ID);
    } else {
        engine::Log::Error("story: no loading overlay to leave \"{}\" by", locationId);
        engine::Engine::Get().scenes().LoadSceneAsync(Config::MAP_SCENE_ID);
    }
}

void ScriptedCutscene::Finish() {
    MarkCompleted();
    LeaveForMap();
}

// Unlike LeaveForMap, this neither resets the audio times, sets DisableBackButton nor dispatches
// OnCutsceneComplete, so listeners to that event hear nothing of this ending. Multi-touch is still
// turned back on.
void ScriptedCutscene::ShortFinish() {
    MarkCompleted();
    engine::Input::SetMultiTouchEnabled(true);
    engine::Engine::Get().scenes().LoadSceneAsync(Config::MAP_SCENE_ID);
}

}  // namespace game::Cutscene

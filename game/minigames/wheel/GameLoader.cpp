/*
 * Opens the wheel's scene on top of the running one, passes its creator the wheel data, and closes
 * it again on request. Load and Unload start asynchronous scene work, and the scene signals finish
 * it in OnSceneLoaded and OnSceneUnloaded. The flags loading_, loaded_ and unloading_ keep it to
 * one wheel at a time. Gestures go off in Load and come back when the wheel reports ready or,
 * failing that, when its scene is gone.
 */
#include "game/minigames/wheel/GameLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Gestures.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/minigames/wheel/WheelSession.h"

namespace game::WOF {

void GameLoader::Awake() {
    GameManager::Register(GameManager::WheelOfFortuneGameLoader, this);
}

void GameLoader::OnDestroy() {
    ready_.Reset();
    sceneLoaded_.Reset();
    sceneUnloaded_.Reset();
}

void GameLoader::Load(const WheelOfFortune* wheelOfFortune, int32_t adRepeatsCount,
                      const std::string& adWatchId) {
    if (wheelOfFortune == nullptr) {
        engine::Log::Error("wheel: no wheel of fortune to load; the caller goes on without it");
        // Raised although nothing was loaded, so whoever waits for the wheel to end still gets the
        // signal.
        OnGameUnloaded();
        return;
    }
    if (loading_ || loaded_) {
        engine::Log::Warn("wheel: \"{}\" asked for while a wheel is open; ignored",
                          wheelOfFortune->Id);
        return;
    }
    // Kept as a copy because the scene arrives later, when the caller's record may no longer
    // exist.
    _wheelOfFortune = *wheelOfFortune;
    _adRepeatsCount = adRepeatsCount;
    _adWatchId = adWatchId;
    // No touch counts anywhere until the wheel is ready.
    engine::Gestures::Get().SetEnabled(false);
    engine::Ref<GameLoader> self(this);
    // Subscribed before the load starts, so a ready signal raised as early as inside Create is not
    // missed.
    ready_ = OnGameReady.Subscribe([self] {
        if (self) {
            self->OnReady();
        }
    });
    engine::SceneManager& scenes = engine::Engine::Get().scenes();
    sceneLoaded_ = scenes.sceneLoaded.Subscribe([self](int index, engine::LoadSceneMode) {
        if (self) {
            self->OnSceneLoaded(index);
        }
    });
    loading_ = true;
    scenes.LoadSceneAsync(Config::WHEEL_OF_FORTUNE_SCENE, engine::LoadSceneMode::Additive);
}

void GameLoader::OnSceneLoaded(int index) {
    // The signal reports other scenes too; the subscription stays until the wheel's own index
    // comes.
    if (index != Config::WHEEL_OF_FORTUNE_SCENE) {
        return;
    }
    sceneLoaded_.Reset();
    loading_ = false;
    loaded_ = true;
    _gameCreator =
        engine::Ref<GameCreator>(engine::GameObject::FindObjectOfType<GameCreator>(true));
    if (GameCreator* creator = _gameCreator.Get(); creator != nullptr && _wheelOfFortune) {
        creator->Create(*_wheelOfFortune, _adRepeatsCount, _adWatchId);
    } else {
        engine::Log::Error("wheel: the wheel scene has no creator");
    }
    OnGameLoaded();
    // Carries out an Unload asked for during loading, after OnGameLoaded so that listeners hear of
    // the load before the unload.
    if (unloadOnArrival_) {
        unloadOnArrival_ = false;
        Unload();
    }
}

void GameLoader::OnReady() {
    ready_.Reset();
    engine::Gestures::Get().SetEnabled(true);
}

void GameLoader::Unload() {
    if (unloading_ || (!loaded_ && !loading_)) {
        return;
    }
    if (!loaded_) {
        // The scene is still on its way, so the request is only noted and OnSceneLoaded acts on
        // it.
        unloadOnArrival_ = true;
        return;
    }
    unloading_ = true;
    engine::SceneManager& scenes = engine::Engine::Get().scenes();
    engine::Ref<GameLoader> self(this);
    sceneUnloaded_ = scenes.sceneUnloaded.Subscribe([self](int index) {
        if (self) {
            self->OnSceneUnloaded(index);
        }
    });
    scenes.UnloadSceneAsync(Config::WHEEL_OF_FORTUNE_SCENE);
}

void GameLoader::OnSceneUnloaded(int index) {
    if (index != Config::WHEEL_OF_FORTUNE_SCENE) {
        return;
    }
    // Gone before it was ready: its ready step never ran.
    if (ready_.Active()) {
        ready_.Reset();
        engine::Gestures::Get().SetEnabled(true);
    }
    sceneUnloaded_.Reset();
    sceneLoaded_.Reset();
    _gameCreator = {};
    _wheelOfFortune.reset();
    loading_ = false;
    loaded_ = false;
    unloading_ = false;
    // Raised last, with the flags already cleared, so a listener may call Load at once without
    // being turned away.
    OnGameUnloaded();
}

}  // namespace game::WOF

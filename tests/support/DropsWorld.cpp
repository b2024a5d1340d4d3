/*
 * Sets up and takes down the services that window tests run against. The constructor clears static
 * game state, starts a TestGame, puts the services on one object that outlives scene loads and, if
 * asked, loads the map on top. Tests reach the services through the public pointers, and the UI
 * facade through GameManager. Played sounds are read from the log of the null audio backend. The
 * destructor goes the other way: windows first, then the game, then the static state.
 */
#include "tests/support/DropsWorld.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/audio/AudioManager.h"
#include "game/core/Config.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/map/MapScene.h"
#include "game/save/PlayerManager.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"

#include <vector>

namespace testsupport {
namespace {

// Builds a valid mono WAV of 400 zero samples at 4000 per second, which lasts 0.1 s, so that clips
// can be started and counted by name without test audio files.
engine::AudioClipPtr SilentClip(const std::string& name) {
    std::vector<int16_t> samples(400, 0);
    return engine::AudioClip::FromBytes(name, engine::AudioClip::MakeWav(samples, 1, 4000));
}

}  // namespace

void DropsWorld::ResetStatics() {
    game::GameManager::ResetRunState();
}

DropsWorld::DropsWorld(bool withMap) {
    // State left by an earlier test in the same process must be gone before the new services are
    // created.
    ResetStatics();
    TestGame::Options options;
    options.registerScenes = [](engine::SceneManager& scenes) { game::RegisterMapScene(scenes); };
    game_ = std::make_unique<TestGame>(options);

    services_ = engine::GameObject::Create("Services");
    // Loading the map replaces the current scene; without this the services and the pointers to
    // them would not survive it.
    engine::DontDestroyOnLoad(services_);
    events = services_->AddComponent<game::EventManager>();
    audio = services_->AddComponent<game::AudioManager>();
    for (const char* name :
         {"collect", "hint", "button_click", "button_close", "combo", "open_window", "promotion"}) {
        game::Sound sound;
        sound.ClipName = name;
        sound.ClipType = game::Sound::Type::Sfx;
        // The clip bears the same name as the sound, and Sounds looks starts up by that name.
        sound.Clip = SilentClip(name);
        audio->data.push_back(std::move(sound));
    }
    // SetUp runs once the sound list is complete.
    audio->SetUp();
    windows = services_->AddComponent<game::WindowManager>();
    tutorial = services_->AddComponent<game::NewTutorialManager>();
    player = services_->AddComponent<game::PlayerManager>();
    tutorial->Init();
    player->Init();
    if (withMap) {
        game_->LoadScene(game::Config::MAP_SCENE_ID);
        game_->Step();
        // A fresh player's map asks for the tutorial's skip window; these
        // worlds start from a plain map.
        while (windows->HasWindows()) {
            windows->RemoveWindow();
        }
        // One more step after the removals, so that tests start from a settled map.
        game_->Step();
    }
}

DropsWorld::~DropsWorld() {
    // The windows are cleared while the game and its objects still exist. The manager is looked up
    // anew because it may already be gone.
    if (game::WindowManager* w = game::GameManager::WindowManager.Get()) {
        w->ForceClear();
    }
    game_.reset();
    ResetStatics();
}

game::UIController* DropsWorld::ui() const {
    return game::GameManager::UIController.Get();
}

engine::Transform* DropsWorld::windowsParent() const {
    game::UIController* facade = ui();
    // Without the map scene there is no facade, and so no place for windows; callers have to
    // expect null.
    if (facade == nullptr || !facade->windowsCreator) {
        return nullptr;
    }
    return facade->windowsCreator->transform();
}

int DropsWorld::Sounds(const std::string& name) const {
    return engine::AudioSystem::Current().nullBackend()->StartCount(name);
}

void DropsWorld::ClearSounds() const {
    engine::AudioSystem::Current().nullBackend()->ClearLog();
}

}  // namespace testsupport

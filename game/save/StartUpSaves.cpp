#include "game/save/StartUpSaves.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Signal.h"
#include "game/core/Config.h"
#include "game/save/PlayerManager.h"

namespace game {
namespace {

struct HoldState {
    engine::Ref<PlayerManager> player;
    bool asked = false;
    engine::Subscription sceneLoaded;
    engine::Subscription quit;
};

HoldState& State() {
    static HoldState state;
    return state;
}

bool HeldFor(const PlayerManager& player) {
    return State().player.Get() == &player;
}

// The first frame of the scene just loaded: its components start, update and
// draw, and save what they set up; then the held save is written.
engine::Routine ReleaseAfterFirstFrame() {
    co_await engine::NextFrame();
    co_await engine::EndOfFrame();
    StartUpSaves::Release();
}

}  // namespace

void StartUpSaves::Hold(PlayerManager& player) {
    HoldState& s = State();
    s = HoldState{};
    if (!player.IsInited() || engine::Engine::Current() == nullptr) {
        return;
    }
    s.player = engine::Ref<PlayerManager>(&player);
    engine::Engine& engine = engine::Engine::Get();
    // The loader's own scenes come first; whatever it hands over to (the map,
    // or a scene a test loads) ends the start.
    s.sceneLoaded = engine.scenes().sceneLoaded.Subscribe([](int index, engine::LoadSceneMode) {
        HoldState& held = State();
        PlayerManager* p = held.player.Get();
        if (p == nullptr || index < Config::MAP_SCENE_ID) {
            return;
        }
        held.sceneLoaded.Reset();
        p->StartRoutine(ReleaseAfterFirstFrame());
    });
    // A play script's quit ends the run without a pause.
    s.quit = engine.applicationQuit.Subscribe([] {
        if (PlayerManager* p = State().player.Get(); p != nullptr && State().asked) {
            SaveNow(*p);
        }
    });
}

void StartUpSaves::Release() {
    HoldState& s = State();
    PlayerManager* player = s.player.Get();
    const bool asked = s.asked;
    s = HoldState{};
    if (player != nullptr && asked) {
        player->SaveData();
    }
}

bool StartUpSaves::Held(const PlayerManager& player) {
    return HeldFor(player);
}

bool StartUpSaves::Defer(const PlayerManager& player) {
    if (!HeldFor(player)) {
        return false;
    }
    State().asked = true;
    return true;
}

bool StartUpSaves::SaveNow(PlayerManager& player) {
    HoldState& s = State();
    if (!HeldFor(player)) {
        return player.SaveData();
    }
    // The write takes in every change held so far; the hold goes on.
    const engine::Ref<PlayerManager> held = s.player;
    s.player = {};
    s.asked = false;
    const bool ok = player.SaveData();
    s.player = held;
    return ok;
}

}  // namespace game

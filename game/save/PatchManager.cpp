#include "game/save/PatchManager.h"

#include "engine/core/Log.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/save/Patch_0001.h"
#include "game/save/Patch_0002.h"
#include "game/save/Patch_0003.h"
#include "game/save/Patch_0004.h"
#include "game/save/PlayerManager.h"

#include <array>

namespace game {

namespace {

// Migration n is entry n - 1.
constexpr std::array<void (*)(), PatchManager::LATEST_PATCH> kPatches = {
    &Patch_0001::Apply, &Patch_0002::Apply, &Patch_0003::Apply, &Patch_0004::Apply};

}  // namespace

void PatchManager::Awake() {
    GameManager::Register(GameManager::PatchManager, this);
    if (GameManager::PatchManager != this) {
        return;
    }
    // Migrations read the content: they wait for the first content of the run.
    if (EventManager* events = GameManager::EventManager.Get()) {
        contentDownloaded_ = events->OnContentDownloaded.Subscribe(
            [this](const std::string&, const std::shared_ptr<MapDatabase>&) {
                if (!ran_) {
                    Init();
                }
            });
    }
}

void PatchManager::Init() {
    ran_ = true;
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        engine::Log::Debug("no player state: save migrations skipped");
        return;
    }
    for (int32_t p = player->Patch() + 1; p <= LATEST_PATCH; ++p) {
        if (p >= 1) {
            ApplyPatch(p);
        }
    }
}

void PatchManager::ApplyPatch(int32_t patch) {
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr || patch < 1 || patch > LATEST_PATCH) {
        return;
    }
    engine::Log::Info("applying save migration {}", patch);
    kPatches[static_cast<size_t>(patch - 1)]();
    player->SetPatch(patch);
    player->SaveData();
}

}  // namespace game

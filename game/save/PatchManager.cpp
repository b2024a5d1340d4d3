#include "game/save/PatchManager.h"

#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/save/Patch_0001.h"
#include "game/save/Patch_0002.h"
#include "game/save/Patch_0003.h"
#include "game/save/Patch_0004.h"
#include "game/save/PlayerContent.h"
#include "game/save/PlayerManager.h"

#include <array>

namespace game {

namespace {

// Migration n is entry n - 1.
constexpr std::array<void (*)(), PatchManager::LATEST_PATCH> kPatches = {
    &Patch_0001::Apply, &Patch_0002::Apply, &Patch_0003::Apply, &Patch_0004::Apply};

}  // namespace

void PatchManager::Awake() {
    // The content manager runs Init right after it stores the first content of
    // the run: the migrations read that content.
    GameManager::Register(GameManager::PatchManager, this);
}

void PatchManager::Init() {
    ran_ = true;
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        GameManager::LogEmptySlot("PlayerManager", "PatchManager.Init");
        return;
    }
    if (player->Patch() < LATEST_PATCH && PlayerContent::Database(player->LastSceneId()) == nullptr) {
        // Run against no content they would drop sectors without their refund and
        // store the newest number for good; the stored number waits for a real run.
        engine::Log::Error("save migrations need the content of map {}; not applied",
                           player->LastSceneId());
        return;
    }
    // The stored number comes from a file: one below 0 counts as 0 (every
    // migration runs), one at or past the newest runs none; no arithmetic on it
    // can overflow.
    const int32_t stored = player->Patch();
    const int32_t first = stored < 0 ? 1 : (stored >= LATEST_PATCH ? LATEST_PATCH + 1 : stored + 1);
    for (int32_t p = first; p <= LATEST_PATCH; ++p) {
        ApplyPatch(p);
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

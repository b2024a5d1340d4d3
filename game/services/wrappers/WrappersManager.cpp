/*
 * Builds the wrapper list in Awake, in the fixed order Google Play, Steamworks, local, and in
 * Start initializes those that report themselves supported. An unsupported wrapper stays in the
 * list but is not started.
 */
#include "game/services/wrappers/WrappersManager.h"

#include "engine/io/DataFolder.h"
#include "engine/io/IoSystem.h"
#include "game/core/GameManager.h"
#include "game/services/wrappers/GooglePlayServicesWrapper.h"
#include "game/services/wrappers/LocalAchievementsWrapper.h"
#include "game/services/wrappers/SteamworksWrapper.h"

#include <filesystem>
#include <optional>

namespace game {

void WrappersManager::Awake() {
    GameManager::Register(GameManager::WrappersManager, this);
    _wrappers.clear();
    _wrappers.push_back(std::make_unique<GooglePlayServicesWrapper>());
    _wrappers.push_back(std::make_unique<SteamworksWrapper>());
    // Without an IoSystem the folder stays empty and the local wrapper is still added, so the list
    // has the same three entries.
    std::optional<std::filesystem::path> folder;
    if (engine::IoSystem* io = engine::IoSystem::Current()) {
        folder = io->data().Root();
    }
    _wrappers.push_back(std::make_unique<LocalAchievementsWrapper>(folder));
}

void WrappersManager::Start() {
    for (const auto& wrapper : _wrappers) {
        if (wrapper->IsSupported()) {
            wrapper->Initialize();
        }
    }
}

}  // namespace game

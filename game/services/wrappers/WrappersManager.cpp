#include "game/services/wrappers/WrappersManager.h"

#include "game/core/GameManager.h"
#include "game/services/wrappers/GooglePlayServicesWrapper.h"
#include "game/services/wrappers/SteamworksWrapper.h"

namespace game {

void WrappersManager::Awake() {
    GameManager::Register(GameManager::WrappersManager, this);
    _wrappers.clear();
    _wrappers.push_back(std::make_unique<GooglePlayServicesWrapper>());
    _wrappers.push_back(std::make_unique<SteamworksWrapper>());
}

void WrappersManager::Start() {
    for (const auto& wrapper : _wrappers) {
        if (wrapper->IsSupported()) {
            wrapper->Initialize();
        }
    }
}

}  // namespace game

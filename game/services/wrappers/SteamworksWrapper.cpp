/*
 * Holds the callbacks for its platform and reports sign-in straight from Initialize, without
 * waiting for anything, so a signed-in callback set after that call misses the report.
 */
#include "game/services/wrappers/SteamworksWrapper.h"

#include <utility>

namespace game {

void SteamworksWrapper::Initialize() {
    if (_onSignedIn) {
        _onSignedIn(this);
    }
}

void SteamworksWrapper::SetOnSignedIn(AuthenticateCallback callback) {
    _onSignedIn = std::move(callback);
}

void SteamworksWrapper::SetOnSignedOut(AuthenticateCallback callback) {
    _onSignedOut = std::move(callback);
}

void SteamworksWrapper::SetOnAchievementsReady(AchievementsCallback callback) {
    _onAchievementsReady = std::move(callback);
}

}  // namespace game

/*
 * Takes over the callbacks given to it, each replacing the one set before; the getters return
 * them, and no method here calls them.
 */
#include "game/services/wrappers/GooglePlayServicesWrapper.h"

#include <utility>

namespace game {

void GooglePlayServicesWrapper::SetOnSignedIn(AuthenticateCallback callback) {
    _onSignedIn = std::move(callback);
}

void GooglePlayServicesWrapper::SetOnSignedOut(AuthenticateCallback callback) {
    _onSignedOut = std::move(callback);
}

void GooglePlayServicesWrapper::SetOnAchievementsReady(AchievementsCallback callback) {
    _onAchievementsReady = std::move(callback);
}

}  // namespace game

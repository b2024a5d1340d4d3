/*
 * Hands an address to the current platform's web view and returns its answer, or false when there
 * are no platform services.
 */
#include "game/loader/ExternalLink.h"

#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"

namespace game {

bool ExternalLink::Open(const std::string& url) {
    engine::PlatformServices* platform = engine::PlatformServices::Current();
    if (platform == nullptr) {
        engine::Log::Debug("link: no platform services, \"{}\" not opened", url);
        return false;
    }
    return platform->webView().Open(url);
}

}  // namespace game

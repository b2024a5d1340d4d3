#pragma once

#include "engine/core/Signal.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The ad-mediation service, rewarded videos only. Events arrive on the main thread.
class RewardedAds {
public:
    virtual ~RewardedAds() = default;

    // Start-up settings, made before and around Init.
    virtual void SetConsent(bool consent) = 0;
    virtual void SetMetaData(std::string_view key, std::string_view value) = 0;
    virtual void Init(std::string_view appKey, const std::vector<std::string>& adUnits) = 0;
    // With tracking on, no video is offered while the network is unreachable.
    virtual void ShouldTrackNetworkState(bool track) = 0;
    // Development builds: the mediation adapters log, and the integration is checked.
    virtual void SetAdaptersDebug(bool enabled) = 0;
    virtual void ValidateIntegration() = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    // Without a video available only showFailed follows.
    virtual void ShowRewardedVideo(std::string_view placement = "DefaultRewardedVideo") = 0;
    virtual void SetAppPaused(bool paused) = 0;

    Signal<> opened;
    Signal<> started;
    Signal<> ended;
    Signal<> closed;
    Signal<bool> availabilityChanged;
    Signal<const std::string&> rewarded;    // placement
    Signal<const std::string&> showFailed;  // reason
};

}  // namespace engine

#pragma once

#include "engine/core/Signal.h"

#include <string>
#include <string_view>

namespace engine {

// The ad-mediation service, rewarded videos only. Events arrive on the main thread.
class RewardedAds {
public:
    virtual ~RewardedAds() = default;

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

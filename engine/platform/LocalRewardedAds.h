#pragma once

#include "engine/platform/RewardedAds.h"

#include <string>

namespace engine {

class MainThreadQueue;

// Ad stand-in. A shown video is a placeholder that stays up for a short real
// time (long enough to see in a window, zero headless), then ends the way the
// script says: rewarded, skipped (closed early) or failed to show.
class LocalRewardedAds final : public RewardedAds {
public:
    enum class Outcome { ShownAndRewarded, Skipped, Failed };

    explicit LocalRewardedAds(MainThreadQueue& queue) : queue_(&queue) {}

    // "rewarded", "skipped", "failed"; false for another word.
    static bool ParseOutcome(std::string_view text, Outcome& out);

    bool IsRewardedVideoAvailable() const override { return available_; }
    void ShowRewardedVideo(std::string_view placement) override;
    void SetAppPaused(bool paused) override { appPaused_ = paused; }

    void SetAvailable(bool available);
    void SetOutcome(Outcome outcome) { outcome_ = outcome; }
    void SetPlaceholderSeconds(double seconds) { placeholderSeconds_ = seconds; }

    // What the UI layer would draw over the game while a video "plays".
    bool placeholderVisible() const { return showing_; }
    double placeholderRemaining() const { return showing_ ? remaining_ : 0.0; }
    const std::string& placeholderPlacement() const { return placement_; }
    int videosShown() const { return shown_; }

    // Once a frame with real time.
    void Step(double realSeconds);

private:
    void End();

    MainThreadQueue* queue_;
    Outcome outcome_ = Outcome::ShownAndRewarded;
    Outcome current_ = Outcome::ShownAndRewarded;
    std::string placement_;
    double placeholderSeconds_ = 0.0;
    double remaining_ = 0.0;
    bool available_ = true;
    bool showing_ = false;
    bool starting_ = false;
    bool appPaused_ = false;
    int shown_ = 0;
};

}  // namespace engine

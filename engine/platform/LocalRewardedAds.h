#pragma once

#include "engine/platform/EventParams.h"
#include "engine/platform/RewardedAds.h"

#include <string>
#include <vector>

namespace engine {

class JsonLinesLog;
class MainThreadQueue;

// Ad stand-in. A shown video is a placeholder that stays up for a short real
// time (long enough to see in a window, zero headless), then ends the way the
// script says: rewarded, skipped (closed early) or failed to show. The
// start-up settings are kept and written to the event log ("ad_mediation").
class LocalRewardedAds final : public RewardedAds {
public:
    enum class Outcome { ShownAndRewarded, Skipped, Failed };

    static constexpr std::string_view kService = "ad_mediation";

    explicit LocalRewardedAds(MainThreadQueue& queue, JsonLinesLog* log = nullptr)
        : queue_(&queue), log_(log) {}

    // "rewarded", "skipped", "failed"; false for another word.
    static bool ParseOutcome(std::string_view text, Outcome& out);

    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo(std::string_view placement) override;
    void SetAppPaused(bool paused) override { appPaused_ = paused; }

    void SetConsent(bool consent) override;
    void SetMetaData(std::string_view key, std::string_view value) override;
    void Init(std::string_view appKey, const std::vector<std::string>& adUnits) override;
    void ShouldTrackNetworkState(bool track) override;
    void SetAdaptersDebug(bool enabled) override;
    void ValidateIntegration() override;

    bool consent() const { return consent_; }
    // The value stored under `key`; empty when never set.
    std::string metaData(std::string_view key) const;
    bool initialized() const { return initialized_; }
    const std::vector<std::string>& adUnits() const { return adUnits_; }
    bool tracksNetworkState() const { return trackNetwork_; }
    bool adaptersDebug() const { return adaptersDebug_; }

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
    void Record(std::string_view event, const EventParams& params);

    MainThreadQueue* queue_;
    JsonLinesLog* log_;
    std::vector<std::pair<std::string, std::string>> metaData_;
    std::vector<std::string> adUnits_;
    Outcome outcome_ = Outcome::ShownAndRewarded;
    Outcome current_ = Outcome::ShownAndRewarded;
    std::string placement_;
    double placeholderSeconds_ = 0.0;
    double remaining_ = 0.0;
    bool available_ = true;
    bool showing_ = false;
    bool starting_ = false;
    bool appPaused_ = false;
    bool consent_ = false;
    bool initialized_ = false;
    bool trackNetwork_ = false;
    bool adaptersDebug_ = false;
    int shown_ = 0;
};

}  // namespace engine

/*
 * Simulates a rewarded video as a small state machine. ShowRewardedVideo either posts a showFailed
 * signal or sets starting_; the task it posts then switches to showing_ and raises opened and
 * started. Step counts remaining_ down and hands over to End, which raises the closing signals.
 * The start-up settings are stored and passed to Record, which does nothing when there is no log.
 */
#include "engine/platform/LocalRewardedAds.h"

#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Reachability.h"
#include "engine/platform/JsonLinesLog.h"
#include "engine/platform/MainThreadQueue.h"

#include <algorithm>

namespace engine {

bool LocalRewardedAds::ParseOutcome(std::string_view text, Outcome& out) {
    if (text == "rewarded") {
        out = Outcome::ShownAndRewarded;
    } else if (text == "skipped") {
        out = Outcome::Skipped;
    } else if (text == "failed") {
        out = Outcome::Failed;
    } else {
        return false;
    }
    return true;
}

bool LocalRewardedAds::IsRewardedVideoAvailable() const {
    // With no IoSystem the network is taken as reachable, and available_ alone decides.
    if (trackNetwork_) {
        IoSystem* io = IoSystem::Current();
        if (io != nullptr && !io->reachability().IsReachable()) {
            return false;
        }
    }
    return available_;
}

void LocalRewardedAds::Record(std::string_view event, const EventParams& params) {
    if (log_ != nullptr) {
        log_->Append(kService, event, params, Time::wallClock().NowUnixMs());
    }
}

void LocalRewardedAds::SetConsent(bool consent) {
    consent_ = consent;
    Record("set_consent", {{"value", consent}});
}

void LocalRewardedAds::SetMetaData(std::string_view key, std::string_view value) {
    // Setting a key again replaces its value, so there is one entry per key and the first match in
    // metaData() is the only one.
    auto it = std::find_if(metaData_.begin(), metaData_.end(),
                           [key](const auto& entry) { return entry.first == key; });
    if (it != metaData_.end()) {
        it->second = std::string(value);
    } else {
        metaData_.emplace_back(std::string(key), std::string(value));
    }
    Record("set_metadata", {{"key", std::string(key)}, {"value", std::string(value)}});
}

std::string LocalRewardedAds::metaData(std::string_view key) const {
    for (const auto& [k, v] : metaData_) {
        if (k == key) {
            return v;
        }
    }
    return {};
}

void LocalRewardedAds::Init(std::string_view appKey, const std::vector<std::string>& adUnits) {
    // Showing a video does not depend on this flag; it is only reported.
    initialized_ = true;
    adUnits_ = adUnits;
    std::string units;
    for (const std::string& unit : adUnits) {
        // The comma goes in front of later units: "a" and "b" give "a,b".
        units += (units.empty() ? "" : ",") + unit;
    }
    // The app key is a build setting: whether one was given is logged, never the key.
    Record("init", {{"ad_units", units}, {"app_key_set", !appKey.empty()}});
}

void LocalRewardedAds::ShouldTrackNetworkState(bool track) {
    trackNetwork_ = track;
    Record("track_network_state", {{"value", track}});
}

void LocalRewardedAds::SetAdaptersDebug(bool enabled) {
    adaptersDebug_ = enabled;
    Record("set_adapters_debug", {{"value", enabled}});
}

void LocalRewardedAds::ValidateIntegration() {
    // A stand-in has no adapters to check; it reports whether the start-up was made.
    Record("validate_integration", {{"initialized", initialized_}});
}

void LocalRewardedAds::SetAvailable(bool available) {
    // Listeners hear of changes only, so setting the same value again raises nothing.
    if (available == available_) {
        return;
    }
    available_ = available;
    queue_->Post([this, available] { availabilityChanged.Dispatch(available); });
}

void LocalRewardedAds::ShowRewardedVideo(std::string_view placement) {
    // starting_ covers the gap between this call and its posted task, while showing_ is still
    // false; without it a second call in that gap would start another video.
    if (showing_ || starting_) {
        queue_->Post([this] { showFailed.Dispatch(std::string("a video is already showing")); });
        return;
    }
    if (!IsRewardedVideoAvailable()) {
        queue_->Post([this] { showFailed.Dispatch(std::string("no video available")); });
        return;
    }
    if (outcome_ == Outcome::Failed) {
        queue_->Post([this] { showFailed.Dispatch(std::string("video failed to show")); });
        return;
    }
    starting_ = true;
    // Copied so that SetOutcome during a video affects the next one, not this one.
    current_ = outcome_;
    placement_ = std::string(placement);
    queue_->Post([this] {
        starting_ = false;
        showing_ = true;
        remaining_ = placeholderSeconds_;
        ++shown_;
        opened.Dispatch();
        started.Dispatch();
    });
}

void LocalRewardedAds::Step(double realSeconds) {
    if (!showing_ || appPaused_) {
        return;
    }
    // With 2.0 seconds and steps of 0.5 the video ends on the fourth step; with 0 seconds it ends
    // on the first step that is not paused.
    remaining_ -= realSeconds;
    if (remaining_ <= 0.0) {
        End();
    }
}

void LocalRewardedAds::End() {
    // Cleared before the signals, so handlers already see the placeholder as gone.
    showing_ = false;
    remaining_ = 0.0;
    // A video closed before its reward only closes: no ended, no reward.
    if (current_ == Outcome::ShownAndRewarded) {
        ended.Dispatch();
        rewarded.Dispatch(placement_);
    }
    closed.Dispatch();
}

}  // namespace engine

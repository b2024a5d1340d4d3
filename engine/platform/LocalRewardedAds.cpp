#include "engine/platform/LocalRewardedAds.h"

#include "engine/platform/MainThreadQueue.h"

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

void LocalRewardedAds::SetAvailable(bool available) {
    if (available == available_) {
        return;
    }
    available_ = available;
    queue_->Post([this, available] { availabilityChanged.Dispatch(available); });
}

void LocalRewardedAds::ShowRewardedVideo(std::string_view placement) {
    if (showing_ || starting_) {
        queue_->Post([this] { showFailed.Dispatch(std::string("a video is already showing")); });
        return;
    }
    if (!available_) {
        queue_->Post([this] { showFailed.Dispatch(std::string("no video available")); });
        return;
    }
    if (outcome_ == Outcome::Failed) {
        queue_->Post([this] { showFailed.Dispatch(std::string("video failed to show")); });
        return;
    }
    starting_ = true;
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
    remaining_ -= realSeconds;
    if (remaining_ <= 0.0) {
        End();
    }
}

void LocalRewardedAds::End() {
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

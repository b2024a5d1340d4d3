/*
 * Sends analytics calls to a shared JsonLinesLog once ready_ is true, which happens when the task
 * posted by Initialize runs. LogEvent also needs collection_ to be on. The user id, collection
 * switch and session timeout are stored even before that, but logged only when ready; a user
 * property is not kept in memory at all.
 */
#include "engine/platform/LocalAnalytics.h"

#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/platform/JsonLinesLog.h"
#include "engine/platform/MainThreadQueue.h"

namespace engine {

void LocalAnalytics::Initialize(std::function<void(bool ready)> done) {
    queue_->Post([this, done = std::move(done)] {
        // Read when the task runs, so SetAvailable can still change the result after Initialize
        // was called.
        ready_ = available_;
        if (done) {
            done(ready_);
        }
    });
}

void LocalAnalytics::LogEvent(std::string_view name, const EventParams& params) {
    if (!ready_ || !collection_) {
        ++dropped_;
        return;
    }
    // A line that could not be written counts as neither logged nor dropped.
    if (log_->Append(service_, name, params, Time::wallClock().NowUnixMs())) {
        ++logged_;
    }
}

void LocalAnalytics::SetUserId(std::string_view userId) {
    userId_ = std::string(userId);
    if (ready_) {
        log_->Append(service_, "set_user_id", {{"user_id", userId_}},
                     Time::wallClock().NowUnixMs());
    }
}

void LocalAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    if (ready_) {
        log_->Append(service_, "set_user_property",
                     {{"name", std::string(name)}, {"value", std::string(value)}},
                     Time::wallClock().NowUnixMs());
    }
}

void LocalAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    collection_ = enabled;
    // Switching collection off is logged too, as only LogEvent looks at collection_.
    if (ready_) {
        log_->Append(service_, "set_analytics_collection_enabled", {{"value", enabled}},
                     Time::wallClock().NowUnixMs());
    }
}

void LocalAnalytics::SetSessionTimeoutDuration(double seconds) {
    sessionTimeout_ = seconds;
    if (ready_) {
        log_->Append(service_, "set_session_timeout", {{"seconds", seconds}},
                     Time::wallClock().NowUnixMs());
    }
}

}  // namespace engine

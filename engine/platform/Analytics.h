#pragma once

#include "engine/platform/EventParams.h"

#include <functional>
#include <string_view>

namespace engine {

// An analytics service: named events with parameters, a user id and properties.
class Analytics {
public:
    virtual ~Analytics() = default;

    // Starts the service; `done(ready)` follows on the main thread.
    virtual void Initialize(std::function<void(bool ready)> done) = 0;
    virtual bool IsReady() const = 0;
    virtual void LogEvent(std::string_view name, const EventParams& params = {}) = 0;
    virtual void SetUserId(std::string_view userId) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    // While collection is off, events are dropped.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    // A session ends after this long in the background.
    virtual void SetSessionTimeoutDuration(double seconds) = 0;
};

}  // namespace engine

#pragma once

#include "engine/platform/Analytics.h"

#include <string>

namespace engine {

class JsonLinesLog;
class MainThreadQueue;

// Writes every event as a JSON line tagged with the service's name. Events
// sent before the service is ready, or while collection is off, are dropped,
// as a real SDK would.
class LocalAnalytics final : public Analytics {
public:
    LocalAnalytics(std::string service, JsonLinesLog& log, MainThreadQueue& queue)
        : service_(std::move(service)), log_(&log), queue_(&queue) {}

    void Initialize(std::function<void(bool ready)> done) override;
    bool IsReady() const override { return ready_; }
    void LogEvent(std::string_view name, const EventParams& params = {}) override;
    void SetUserId(std::string_view userId) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetSessionTimeoutDuration(double seconds) override;

    // Script: whether initialisation succeeds.
    void SetAvailable(bool available) { available_ = available; }
    const std::string& service() const { return service_; }
    const std::string& userId() const { return userId_; }
    bool collectionEnabled() const { return collection_; }
    // 0 until set.
    double sessionTimeoutSeconds() const { return sessionTimeout_; }
    int eventsLogged() const { return logged_; }
    int eventsDropped() const { return dropped_; }

private:
    std::string service_;
    JsonLinesLog* log_;
    MainThreadQueue* queue_;
    std::string userId_;
    bool available_ = true;
    bool ready_ = false;
    bool collection_ = true;
    double sessionTimeout_ = 0.0;
    int logged_ = 0;
    int dropped_ = 0;
};

}  // namespace engine

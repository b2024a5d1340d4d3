/*
 * Passes each report on to the engine's analytics as a custom event. Awake registers the manager
 * and then initializes the analytics unless they are ready. The report methods reach Send, which
 * copies the parameters into eventData and logs from that copy, so EventData() still shows them
 * after the call.
 */
#include "game/services/AnalyticsManager.h"

#include "engine/core/Log.h"
#include "engine/platform/LocalAnalytics.h"
#include "engine/platform/PlatformServices.h"
#include "game/core/GameManager.h"

namespace game {

void AnalyticsManager::Awake() {
    // A refused registration ends here, before the platform is touched.
    if (!GameManager::Register(GameManager::AnalyticsManager, this)) {
        return;
    }
    engine::PlatformServices* platform = engine::PlatformServices::Current();
    if (platform == nullptr) {
        engine::Log::Debug("analytics: no platform services; engine analytics stays off");
        return;
    }
    if (!platform->engineAnalytics().IsReady()) {
        platform->engineAnalytics().Initialize({});
    }
}

void AnalyticsManager::ReportFlyingObjectSell(const std::string& flyingObjectId) {
    SendOne(FlyingObjectSold, FlyingObjectIdParam, flyingObjectId);
}

void AnalyticsManager::ReportBookReroll(int32_t price) {
    SendOne(ChangeBookReward, PriceParam, static_cast<int64_t>(price));
}

void AnalyticsManager::ReportEvent(const std::string& eventName) {
    if (!eventName.empty()) {
        Send(eventName, {});
    }
}

void AnalyticsManager::Send(std::string_view eventName, const engine::EventParams& params) {
    // The copy is refreshed even without platform services, so EventData() can then show an event
    // that was not logged.
    eventData.clear();
    for (const auto& param : params) {
        eventData.push_back(param);
    }
    engine::PlatformServices* platform = engine::PlatformServices::Current();
    if (platform != nullptr) {
        platform->engineAnalytics().LogEvent(eventName, eventData);
    }
}

}  // namespace game

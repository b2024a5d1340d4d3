#pragma once

#include "engine/platform/EventParams.h"
#include "game/services/AnalyticsReporter.h"

#include <cstdint>
#include <string>

namespace game {

// The engine's own analytics reporter: every report as a custom event.
class AnalyticsManager final : public AnalyticsReporter {
public:
    void ReportFlyingObjectSell(const std::string& flyingObjectId);
    void ReportBookReroll(int32_t price);
    // A content-defined event; skipped when the name is empty.
    void ReportEvent(const std::string& eventName);

    // The parameter set of the last event sent.
    const engine::EventParams& EventData() const { return eventData; }

protected:
    void Awake() override;
    void Send(std::string_view eventName, const engine::EventParams& params) override;

private:
    engine::EventParams eventData;
};

}  // namespace game

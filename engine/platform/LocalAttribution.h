/*
 * Declares an attribution service that holds only connection and opt-in state itself and passes
 * the rest to a log.
 */
#pragma once

#include "engine/platform/Attribution.h"

namespace engine {

class JsonLinesLog;

// Writes connects, opt-ins, events and transactions as JSON lines ("attribution").
class LocalAttribution final : public Attribution {
public:
    explicit LocalAttribution(JsonLinesLog& log) : log_(&log) {}

    void Connect(std::string_view apiKey) override;
    bool IsConnected() const override { return connected_; }
    void SetOptIn(bool optIn) override;
    void TrackEvent(std::string_view name) override;
    void TrackTransaction(const AttributionTransaction& t) override;

    bool optedIn() const { return optIn_; }
    int connects() const { return connects_; }

private:
    // Borrowed from the constructor's caller, so the log must outlive this object.
    JsonLinesLog* log_;
    bool connected_ = false;
    bool optIn_ = false;
    // Counts calls to Connect, repeats included.
    int connects_ = 0;
};

}  // namespace engine

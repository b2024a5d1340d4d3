/*
 * Writes attribution calls to the JSON-lines log under one service name, stamped with wall-clock
 * time. Connect must come first for events and transactions, which are otherwise discarded without
 * a trace; the opt-in choice is stored and logged whether connected or not.
 */
#include "engine/platform/LocalAttribution.h"

#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/platform/JsonLinesLog.h"

namespace engine {

namespace {
constexpr std::string_view kService = "attribution";
}

void LocalAttribution::Connect(std::string_view /*apiKey*/) {
    // The key is a build setting; it is never written out.
    connected_ = true;
    // There is no early return for a repeated Connect: each call is counted and logged.
    ++connects_;
    log_->Append(kService, "connect", {}, Time::wallClock().NowUnixMs());
}

void LocalAttribution::SetOptIn(bool optIn) {
    optIn_ = optIn;
    log_->Append(kService, "opt_in", {{"value", optIn}}, Time::wallClock().NowUnixMs());
}

void LocalAttribution::TrackEvent(std::string_view name) {
    if (connected_) {
        log_->Append(kService, name, {}, Time::wallClock().NowUnixMs());
    }
}

void LocalAttribution::TrackTransaction(const AttributionTransaction& t) {
    if (!connected_) {
        return;
    }
    // The cast on quantity selects the int64_t alternative of EventValue, the only integer type it
    // holds besides bool.
    log_->Append(kService, "transaction",
                 {{"product_id", t.productId},
                  {"currency", t.currency},
                  {"quantity", static_cast<int64_t>(t.quantity)},
                  {"unit_price", t.unitPrice},
                  {"transaction_id", t.transactionId},
                  {"receipt", t.receipt},
                  {"signature", t.signature}},
                 Time::wallClock().NowUnixMs());
}

}  // namespace engine

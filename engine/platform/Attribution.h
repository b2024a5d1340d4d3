/*
 * Abstract interface for reporting events and purchases to an install-attribution service, with a
 * plain record that carries one purchase.
 */
#pragma once

#include <string>
#include <string_view>

namespace engine {

struct AttributionTransaction {
    std::string productId;
    std::string currency;
    int quantity = 1;
    double unitPrice = 0.0;
    std::string transactionId;
    std::string receipt;
    std::string signature;
};

// The install-attribution service.
class Attribution {
public:
    // Virtual so that a backend can be destroyed through a pointer to this interface.
    virtual ~Attribution() = default;

    virtual void Connect(std::string_view apiKey) = 0;
    virtual bool IsConnected() const = 0;
    virtual void SetOptIn(bool optIn) = 0;
    virtual void TrackEvent(std::string_view name) = 0;
    virtual void TrackTransaction(const AttributionTransaction& transaction) = 0;
};

}  // namespace engine

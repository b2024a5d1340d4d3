#pragma once

#include "engine/core/Signal.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ProductType { Consumable, NonConsumable, Subscription };

struct StoreProduct {
    std::string id;
    ProductType type = ProductType::Consumable;
    double price = 0.0;  // localized price as a decimal number
    std::string isoCurrencyCode = "USD";
    std::string priceString;  // "$0.99"; made from price and currency when empty
    std::string title;
    bool availableToPurchase = true;
};

enum class PurchaseOutcome { Completed, Failed, Cancelled, Pending };

struct PurchaseResult {
    StoreProduct product;
    PurchaseOutcome outcome = PurchaseOutcome::Completed;
    std::string transactionId;
    std::string receipt;  // JSON text with a "Payload" holding "json" and "signature"
    std::string error;
};

// The platform's in-app purchase service. Results arrive on the main thread.
//
// A completed purchase stays unfinished in the store until the game confirms
// it; an unfinished one is delivered again, with the same transaction id and
// receipt, after the next Initialize. A pending one waits for someone's
// approval and is delivered as completed once it has it.
class Store {
public:
    virtual ~Store() = default;

    // Registers the products by id and type; `initialized` follows. The store
    // offers those of them it knows.
    virtual void Initialize(std::vector<StoreProduct> products) = 0;
    virtual bool IsInitialized() const = 0;
    virtual const StoreProduct* GetProduct(std::string_view productId) const = 0;
    virtual std::vector<StoreProduct> products() const = 0;
    // False when refused at once (not initialised, unknown or unavailable
    // product, a purchase already running); otherwise one result follows.
    virtual bool Purchase(std::string_view productId) = 0;
    // Finishes (consumes) a delivered purchase; nothing for one the store does not hold.
    virtual void ConfirmPendingPurchase(std::string_view productId,
                                        std::string_view transactionId) = 0;
    virtual void RestoreTransactions() = 0;
    virtual bool purchaseInProgress() const = 0;

    Signal<bool, const std::string&> initialized;  // success, reason when not
    Signal<const PurchaseResult&> purchaseCompleted;
    Signal<const PurchaseResult&> purchaseFailed;  // failed or cancelled
    Signal<const PurchaseResult&> purchasePending;
    Signal<bool> transactionsRestored;
};

}  // namespace engine

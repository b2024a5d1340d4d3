#pragma once

#include "engine/core/Signal.h"
#include "game/shop/IAPProduct.h"
#include "game/shop/ProductTable.h"

#include <optional>
#include <string>

namespace game {

// What became of a delivered purchase on the road: its goods were granted now,
// they were granted before (the store is only told it is done), or they cannot
// be granted yet and the purchase stays with the store.
enum class GrantOutcome { Granted, AlreadyGranted, Pending };

// The store backend, as the purchase road sees it.
class Payments {
public:
    virtual ~Payments() = default;

    // A delivered purchase; the listener says what became of it.
    engine::Signal<const IAPProduct&, GrantOutcome&> OnPurchaseComplete;
    // A failed or cancelled purchase; null when the store named no product.
    engine::Signal<const IAPProduct*> OnPurchaseFail;
    // A purchase the store holds for an approval: it ends the purchase in
    // progress; the goods come when the store delivers it.
    engine::Signal<const IAPProduct&> OnPurchaseDeferred;

    virtual void Initialize(const ProductTable& table) = 0;
    virtual void Dispose() = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsPurchaseAvailable() const = 0;
    virtual void BuyProduct(const std::string& productId) = 0;
    virtual std::optional<IAPProduct> GetProduct(const std::string& productId) const = 0;

    // Delivered purchases whose goods could not be granted yet.
    virtual bool HasWaitingPurchases() const = 0;
    // Offers each of them to the road again.
    virtual void RetryWaitingPurchases() = 0;
};

}  // namespace game

/*
 * Fills the Payments interface with empty bodies, so code holding a Payments object needs no
 * special case for this backend. Availability follows the initialised flag, which starts false and
 * which Initialize leaves alone, so product lookups return none.
 */
#pragma once

#include "game/shop/Payments.h"

#include <map>
#include <string>

namespace game {

// Desktop-store placeholder: never created, never initialised, sells nothing.
class SteamPayments final : public Payments {
public:
    void Initialize(const ProductTable& /*table*/) override {}
    void Dispose() override {}
    bool IsInitialized() const override { return _initialized; }
    bool IsPurchaseAvailable() const override { return IsInitialized(); }
    void BuyProduct(const std::string& /*productId*/) override {}
    std::optional<IAPProduct> GetProduct(const std::string& productId) const override;
    bool HasWaitingPurchases() const override { return false; }
    void RetryWaitingPurchases() override {}
    void CheckInventory() {}

private:
    std::map<std::string, IAPProduct> _products;
    bool _initialized = false;
};

}  // namespace game

/*
 * Lookups give a copy of the product, or none before initialisation and for an unknown id.
 */
#include "game/shop/SteamPayments.h"

namespace game {

std::optional<IAPProduct> SteamPayments::GetProduct(const std::string& productId) const {
    if (!_initialized) {
        return std::nullopt;
    }
    auto it = _products.find(productId);
    return it == _products.end() ? std::nullopt : std::optional<IAPProduct>(it->second);
}

}  // namespace game

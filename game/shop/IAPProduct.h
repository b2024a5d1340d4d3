#pragma once

#include "engine/platform/Store.h"

#include <string>

namespace game {

struct ProductDefinition {
    // A key of the product table.
    std::string id;
    std::string storeSpecificId;
    engine::ProductType type = engine::ProductType::Consumable;
};

struct ProductMetadata {
    std::string localizedPriceString;
    std::string localizedTitle;
    std::string localizedDescription;
    std::string isoCurrencyCode;
    double localizedPrice = 0.0;
};

// The store's view of one product, as listeners and price look-ups get it. A
// delivered purchase also carries its transaction id and receipt.
struct IAPProduct {
    ProductDefinition Definition;
    ProductMetadata Metadata;
    std::string transactionID;
    std::string receipt;

    static IAPProduct From(const engine::StoreProduct& product);
    static IAPProduct From(const engine::PurchaseResult& purchase);
};

}  // namespace game

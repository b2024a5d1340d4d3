/*
 * Copies the engine store's records into the game's product type. The store's one id fills both id
 * fields, the description stays empty, and the purchase overload builds on the product one.
 */
#include "game/shop/IAPProduct.h"

namespace game {

IAPProduct IAPProduct::From(const engine::StoreProduct& product) {
    IAPProduct p;
    p.Definition.id = product.id;
    p.Definition.storeSpecificId = product.id;
    p.Definition.type = product.type;
    p.Metadata.localizedPriceString = product.priceString;
    p.Metadata.localizedTitle = product.title;
    p.Metadata.isoCurrencyCode = product.isoCurrencyCode;
    p.Metadata.localizedPrice = product.price;
    return p;
}

IAPProduct IAPProduct::From(const engine::PurchaseResult& purchase) {
    IAPProduct p = From(purchase.product);
    p.transactionID = purchase.transactionId;
    p.receipt = purchase.receipt;
    return p;
}

}  // namespace game

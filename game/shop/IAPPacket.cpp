/*
 * Judges by the two Google Play ids alone whether an item is sold and is discounted.
 */
#include "game/shop/IAPPacket.h"

namespace game {

bool IAPPacket::IsValid() const {
    return !DefaultGooglePlayStoreId.empty() || !GooglePlayStoreId.empty();
}

bool IAPPacket::HasDiscount() const {
    return !GooglePlayStoreId.empty() && !DefaultGooglePlayStoreId.empty() &&
           GooglePlayStoreId != DefaultGooglePlayStoreId;
}

}  // namespace game

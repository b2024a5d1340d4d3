#pragma once

#include <cstdint>

namespace game {

// The index of a window template in the map's shop window factory.
enum class ShopWindowType : int32_t {
    EnergyWindow = 0,
    MonetizrShopWindow = 1,
    PromotionWindow = 2,
    InternalShopWindow = 3,
    FREE_WINDOW_2 = 4,
    SellFlyingObjectWindow = 5,
    ShopInfoWindow = 6,
    FREE_WINDOW_3 = 7,
    SpecialPromotionWindow = 8,
    ExternalShopWindow = 9,
    None = 10,
};

inline constexpr int32_t SHOP_WINDOW_TYPE_COUNT = 10;

}  // namespace game

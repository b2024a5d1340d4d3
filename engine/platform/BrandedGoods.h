#pragma once

#include <string_view>

namespace engine {

// The outside branded-goods service: it draws its own product page over the
// game for a product tag; nothing comes back.
class BrandedGoods {
public:
    virtual ~BrandedGoods() = default;
    virtual void ShowProduct(std::string_view productTag, bool locked) = 0;
};

}  // namespace engine

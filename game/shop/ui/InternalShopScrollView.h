#pragma once

#include "game/shop/ui/MultiShopScrollView.h"

namespace game {

// The internal shop's list: tall rows with room for a building's picture.
class InternalShopScrollView final : public MultiShopScrollView {
public:
    static constexpr float RowWidth = 1560.0f;
    static constexpr float RowHeight = 300.0f;
    static constexpr float RowSpacing = 20.0f;

    InternalShopScrollView() : MultiShopScrollView(RowHeight, RowSpacing) {}
};

}  // namespace game

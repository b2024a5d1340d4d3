#pragma once

#include "game/shop/ui/MultiShopScrollView.h"

namespace game {

// The main shop's list of shop rows.
class ExternalShopScrollView : public MultiShopScrollView {
public:
    static constexpr float RowWidth = 1560.0f;
    static constexpr float RowHeight = 210.0f;
    static constexpr float RowSpacing = 18.0f;

    ExternalShopScrollView() : MultiShopScrollView(RowHeight, RowSpacing) {}
};

}  // namespace game

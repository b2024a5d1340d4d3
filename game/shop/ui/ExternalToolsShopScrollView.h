#pragma once

#include "game/shop/ui/ExternalShopScrollView.h"

namespace game {

// The tools tab's list: the same list, whose row template draws tool rows.
class ExternalToolsShopScrollView final : public ExternalShopScrollView {};

}  // namespace game

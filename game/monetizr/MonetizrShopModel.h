#pragma once

#include "game/monetizr/MonetizrItem.h"

namespace game {

// One row of the branded-goods list.
struct MonetizrShopModel {
    ::game::MonetizrItem MonetizrItem;
};

}  // namespace game

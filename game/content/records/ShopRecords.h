#pragma once

// The shop catalogue records live with the shop, which sells them.
#include "game/shop/Shop.h"

#pragma once

#include <cstdint>

namespace game {

// The internal shop's tabs; InternalShopWindow::Category names the same type.
enum class InternalShopCategory : int32_t { FLYING_OBJECTS = 0, STATUES = 1, SECTORS = 2, NONE = 3 };

}  // namespace game

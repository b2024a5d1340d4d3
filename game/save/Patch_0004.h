#pragma once

#include <string_view>

namespace game {

// Changes nothing: applying it only raises the stored number.
class Patch_0004 {
public:
    static void Apply() {}
};

}  // namespace game

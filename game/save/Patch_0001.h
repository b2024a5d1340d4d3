#pragma once

#include <string_view>

namespace game {

// Sets the player level from the player's prestige, by the prestige panel's rule.
class Patch_0001 {
public:
    static void Apply();
};

}  // namespace game

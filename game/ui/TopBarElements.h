#pragma once

#include "game/core/Config.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

class TopPanelController;

// Puts the counter of each resource on the bar's plain elements, and holds
// what the counters ask of services that live elsewhere.
class TopBarElements {
public:
    struct Links {
        // The main shop at a currency's tab; unset: the tap only clicks.
        std::function<void(Config::Resources tab)> showMainShopWindow;
        // The energy shop.
        std::function<void()> showEnergyWindow;
    };
    static inline Links links;

    // Adds the matching counter to every element that has none; an element's
    // labels are its children "Value" (and "Level" for prestige).
    static void Attach(TopPanelController& bar);
    static void AttachCounter(Config::Resources resource, engine::GameObject* element);

    // The integer a label starts with ("12 more" gives 12); 0 when none.
    static int32_t ParseLeadingInt(std::string_view text);
};

}  // namespace game

#pragma once

#include "game/core/Config.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class TopPanelController;

// Puts the counter of each resource on the bar's plain elements and routes
// the taps on an element to its counter.
class TopBarElements {
public:
    // Adds the matching counter to every element that has none; an element's
    // labels are its children "Value" (and "Level" for prestige).
    static void Attach(TopPanelController& bar);
    static void AttachCounter(Config::Resources resource, engine::GameObject* element);

    // The element's icon: the counter's information tap.
    static void OnIconTap(engine::GameObject* element);
    // The element's plus button: the counter's shop.
    static void OnShopTap(engine::GameObject* element);

    // Sets a counter's one-line value at `fontSize`, smaller when it would be
    // wider than its box (a countdown in place of a number).
    static void SetFittedText(engine::Text* label, std::string text, int fontSize);

    // The integer a label starts with ("12 more" gives 12); 0 when none.
    static int32_t ParseLeadingInt(std::string_view text);
};

}  // namespace game

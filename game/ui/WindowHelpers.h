#pragma once

#include <string_view>

namespace game {

class UIController;

// Small shared steps of the window pattern.
class WindowHelpers {
public:
    static UIController* Ui();
    static void PlaySound(std::string_view name);
    static void RemoveWindow();
};

}  // namespace game

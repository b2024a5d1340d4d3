#pragma once

#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace game {

// Coloured diagnostic lines in the rich-text form the log viewer shows.
class LogUtil {
public:
    // "<color=#RRGGBB>message</color>"; alpha is ignored.
    static std::string FormatMessage(const engine::Color& color, std::string_view message);

    static void Info(std::string_view message);
    static void Warn(std::string_view message);
    static void Error(std::string_view message);
};

}  // namespace game

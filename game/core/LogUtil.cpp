/*
 * Wraps each message in a rich-text colour tag, then hands it to the engine log at the matching
 * level.
 */
#include "game/core/LogUtil.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

namespace game {
namespace {

int ToByte(float component) {
    // Truncates, then clamps: 0.5 gives 127 and 1.2 gives 255.
    int v = static_cast<int>(component * 255.0f);
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

constexpr engine::Color kWarnColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
constexpr engine::Color kErrorColor{1.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

std::string LogUtil::FormatMessage(const engine::Color& color, std::string_view message) {
    return fmt::format("<color=#{:02X}{:02X}{:02X}>{}</color>", ToByte(color.r), ToByte(color.g),
                       ToByte(color.b), message);
}

void LogUtil::Info(std::string_view message) {
    // The message is passed as an argument, so braces inside it are not read as format fields.
    engine::Log::Info("{}", FormatMessage(engine::Color::Black(), message));
}

void LogUtil::Warn(std::string_view message) {
    engine::Log::Warn("{}", FormatMessage(kWarnColor, message));
}

void LogUtil::Error(std::string_view message) {
    engine::Log::Error("{}", FormatMessage(kErrorColor, message));
}

}  // namespace game

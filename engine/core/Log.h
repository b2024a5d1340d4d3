#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Trace = 0, Debug, Info, Warn, Error, Off };

// Typed, format-string logging. Output goes to stderr through spdlog; tests can
// add a capture sink to assert on what was logged.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void SetLevel(LogLevel level);
    static LogLevel Level();
    static bool Enabled(LogLevel level) { return level >= Level(); }
    // "trace", "debug", "info", "warn", "error", "off"; false when unknown.
    static bool ParseLevel(std::string_view text, LogLevel& out);

    // Returns an id for RemoveSink. Sinks see every message at or above the level.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    static void Write(LogLevel level, std::string_view message);

    template <typename... Args>
    static void Trace(fmt::format_string<Args...> f, Args&&... args) {
        Emit(LogLevel::Trace, f, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Debug(fmt::format_string<Args...> f, Args&&... args) {
        Emit(LogLevel::Debug, f, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Emit(LogLevel::Info, f, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Warn(fmt::format_string<Args...> f, Args&&... args) {
        Emit(LogLevel::Warn, f, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Emit(LogLevel::Error, f, std::forward<Args>(args)...);
    }

private:
    template <typename... Args>
    static void Emit(LogLevel level, fmt::format_string<Args...> f, Args&&... args) {
        if (!Enabled(level)) {
            return;
        }
        Write(level, fmt::format(f, std::forward<Args>(args)...));
    }
};

}  // namespace engine

/*
 * Passes log messages to an spdlog logger on stderr and then to the registered callbacks. The
 * state sits in one function-local static, built on first use, so logging also works while other
 * globals are still being constructed. A message has to pass the level test before the mutex is
 * taken and the output starts.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    LogLevel level = LogLevel::Info;
    std::map<int, Log::Sink> sinks;
    // Ids count up and are not reused, so removing a stale id cannot hit a newer sink.
    int nextId = 1;
    std::shared_ptr<spdlog::logger> out;
    std::recursive_mutex mutex;  // one outside callback may log from a worker thread
};

LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Trace: return spdlog::level::trace;
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warn: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
        case LogLevel::Off: return spdlog::level::off;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::SetLevel(LogLevel level) { State().level = level; }

LogLevel Log::Level() { return State().level; }

// Names must match exactly, lower case included; out keeps its value when nothing matches.
bool Log::ParseLevel(std::string_view text, LogLevel& out) {
    static const std::pair<std::string_view, LogLevel> kNames[] = {
        {"trace", LogLevel::Trace}, {"debug", LogLevel::Debug}, {"info", LogLevel::Info},
        {"warn", LogLevel::Warn},   {"error", LogLevel::Error}, {"off", LogLevel::Off},
    };
    for (const auto& [name, level] : kNames) {
        if (name == text) {
            out = level;
            return true;
        }
    }
    return false;
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    // Off is the highest value and would pass the first test, so it is refused separately.
    if (level < s.level || level == LogLevel::Off) {
        return;
    }
    std::lock_guard lock(s.mutex);
    if (!s.out) {
        s.out = spdlog::stderr_color_st("lanternhall");
        s.out->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        s.out->set_level(spdlog::level::trace);
    }
    // The text goes in as an argument, so braces inside it are not read as format fields.
    s.out->log(ToSpd(level), "{}", message);
    // Sinks run in id order with the mutex held; as it is recursive, a sink may log again.
    for (auto& [id, sink] : s.sinks) {
        sink(level, message);
    }
}

}  // namespace engine

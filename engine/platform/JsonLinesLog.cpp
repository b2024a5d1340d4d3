#include "engine/platform/JsonLinesLog.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

namespace engine {

bool JsonLinesLog::Append(std::string_view service, std::string_view event,
                          const EventParams& params, int64_t unixMs) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, double>) {
                    // JSON has no NaN or infinity.
                    p[key] =
                        std::isfinite(v) ? nlohmann::ordered_json(v) : nlohmann::ordered_json();
                } else {
                    p[key] = v;
                }
            },
            value);
    }
    nlohmann::ordered_json line;
    line["time"] = unixMs;
    line["service"] = std::string(service);
    line["event"] = std::string(event);
    line["params"] = std::move(p);
    // Invalid UTF-8 from a caller is replaced, never written raw.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::error_code ec;
    if (file_.has_parent_path()) {
        std::filesystem::create_directories(file_.parent_path(), ec);
    }
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    if (!out) {
        Log::Warn("analytics: cannot append to {}", file_.string());
        return false;
    }
    out << text << '\n';
    out.flush();
    if (!out) {
        Log::Warn("analytics: write to {} failed", file_.string());
        return false;
    }
    ++lines_;
    return true;
}

}  // namespace engine

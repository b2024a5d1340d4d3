#pragma once

// Readers for the content's JSON records: a missing key, a value of another
// type or a row that is not an object reads as empty or the fallback, so a
// check can name the row instead of throwing.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace contentgen {

inline const nlohmann::ordered_json& Field(const nlohmann::ordered_json& j, const char* key) {
    static const nlohmann::ordered_json kNull;
    if (!j.is_object()) {
        return kNull;
    }
    auto it = j.find(key);
    return it == j.end() ? kNull : *it;
}

inline std::string Text(const nlohmann::ordered_json& j, const char* key,
                        const char* fallback = "") {
    const nlohmann::ordered_json& v = Field(j, key);
    return v.is_string() ? v.get<std::string>() : std::string(fallback);
}

// A value past int's range reads as the fallback rather than wrapped: use Int64 for those.
inline int Int(const nlohmann::ordered_json& j, const char* key, int fallback) {
    const nlohmann::ordered_json& v = Field(j, key);
    if (!v.is_number_integer()) {
        return fallback;
    }
    const int64_t n = v.get<int64_t>();
    return n >= INT32_MIN && n <= INT32_MAX ? static_cast<int>(n) : fallback;
}

// Timestamps and other values past 32 bits.
inline int64_t Int64(const nlohmann::ordered_json& j, const char* key, int64_t fallback) {
    const nlohmann::ordered_json& v = Field(j, key);
    return v.is_number_integer() ? v.get<int64_t>() : fallback;
}

inline const nlohmann::ordered_json& List(const nlohmann::ordered_json& j, const char* key) {
    static const nlohmann::ordered_json kEmpty = nlohmann::ordered_json::array();
    const nlohmann::ordered_json& v = Field(j, key);
    return v.is_array() ? v : kEmpty;
}

}  // namespace contentgen

/*
 * Turns configuration text into two range-checked numbers, or into nothing at all. FromJson parses
 * the text and lets Int32 read each field; one bad field rejects the whole, so a caller never gets
 * a half-filled struct.
 */
#include "game/services/QuenfoldConfigData.h"

#include "engine/io/JsonUtil.h"

#include <limits>

namespace game {
namespace {

std::optional<int32_t> Int32(const nlohmann::json& obj, std::string_view key) {
    const nlohmann::json* v = engine::JsonUtil::Find(obj, key);
    // A value such as 5.0 or "5" is not a JSON integer and reads as missing.
    if (v == nullptr || !v->is_number_integer()) {
        return std::nullopt;
    }
    // Out of range reads as missing rather than as some other number.
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    // Large unsigned values are compared before any signed conversion, since 18446744073709551615
    // read as int64_t would become -1 and pass. 3000000000 exceeds 2147483647 and is rejected.
    if (v->is_number_unsigned()) {
        const uint64_t u = v->get<uint64_t>();
        return u <= static_cast<uint64_t>(kMax) ? std::optional<int32_t>(static_cast<int32_t>(u))
                                                : std::nullopt;
    }
    const int64_t i = v->get<int64_t>();
    return i >= kMin && i <= kMax ? std::optional<int32_t>(static_cast<int32_t>(i)) : std::nullopt;
}

}  // namespace

std::optional<QuenfoldConfigData> QuenfoldConfigData::FromJson(std::string_view text) {
    engine::JsonUtil::ParseResult parsed = engine::JsonUtil::Parse(text);
    if (!parsed.ok || !parsed.value.is_object()) {
        return std::nullopt;
    }
    std::optional<int32_t> minLocations = Int32(parsed.value, "MinLocationsPlayed");
    std::optional<int32_t> frequency = Int32(parsed.value, "InterstitialAdFrequency");
    if (!minLocations || !frequency) {
        return std::nullopt;
    }
    return QuenfoldConfigData{*minLocations, *frequency};
}

}  // namespace game

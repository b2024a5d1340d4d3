/*
 * Builds the JSON bodies sent to the game server and turns its answers back into records. Answers
 * pass through one shared parse step that accepts nothing but a JSON object, and their fields are
 * then read leniently. ToBase64 has to run before ToJson for the body to carry Base64, since
 * ToJson writes the field as it stands.
 */
#include "game/services/GameServerRecords.h"

#include "engine/io/Base64.h"
#include "engine/io/JsonReader.h"

#include <nlohmann/json.hpp>

namespace game {
namespace {

// A missing key and a value that is not a string both read as empty, so callers can't tell them
// apart.
std::string TextOf(const nlohmann::json& obj, const char* key) {
    auto it = obj.find(key);
    return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Answers of the server go through the same depth-limited reader as saves.
std::optional<nlohmann::json> ParseObject(std::string_view text) {
    nlohmann::json j;
    if (!engine::JsonReader::ParseText(text, j) || !j.is_object()) {
        return std::nullopt;
    }
    return j;
}

}  // namespace

std::string RegisterPostBodyData::ToJson() const {
    nlohmann::ordered_json j;
    j["platform"] = platform;
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Encodes in place, so a second call would encode the encoded text: "abc" becomes "YWJj", then
// "WVdKag==".
void SavePlayerStatePostBodyData::ToBase64() {
    playerState = engine::Base64::Encode(std::string_view(playerState));
}

std::string SavePlayerStatePostBodyData::ToJson() const {
    nlohmann::ordered_json j;
    j["playerState"] = playerState;
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<ResponseData> ResponseData::FromJson(std::string_view text) {
    auto j = ParseObject(text);
    if (!j) {
        return std::nullopt;
    }
    return ResponseData{TextOf(*j, "playerId"), TextOf(*j, "error"), TextOf(*j, "secret")};
}

std::optional<LastSaveDateData> LastSaveDateData::FromJson(std::string_view text) {
    auto j = ParseObject(text);
    if (!j) {
        return std::nullopt;
    }
    return LastSaveDateData{TextOf(*j, "playerId"), TextOf(*j, "lastSaveDate"), TextOf(*j, "url")};
}

}  // namespace game

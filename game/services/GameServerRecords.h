#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// Wire records of the game server, written compact with their field names as keys.
struct RegisterPostBodyData {
    std::string platform;

    std::string ToJson() const;
};

struct SavePlayerStatePostBodyData {
    std::string playerState;

    // playerState becomes the standard Base64 of its UTF-8 bytes.
    void ToBase64();
    std::string ToJson() const;
};

struct ResponseData {
    std::string playerId;
    std::string error;
    // The install's secret: handed out by a registration, or by the login of a
    // player registered before secrets existed.
    std::string secret;

    // Nothing for text that is not a JSON object; missing keys read as empty.
    static std::optional<ResponseData> FromJson(std::string_view text);
};

struct LastSaveDateData {
    std::string playerId;
    std::string lastSaveDate;
    std::string url;

    static std::optional<LastSaveDateData> FromJson(std::string_view text);
};

}  // namespace game

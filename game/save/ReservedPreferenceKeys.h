#pragma once

#include <array>
#include <string_view>

namespace game {

// Every fixed key the game and the engine write to the preference store.
// Content ids that become preference keys of their own (branded goods, video
// seen marks) must not be one of them, or content could overwrite a setting;
// shared by the game and the content tool.
struct ReservedPreferenceKeys {
    static constexpr std::array<std::string_view, 13> Keys = {
        "Tutorial",
        "GDPRforOrvo",
        "IntroOneTimeKey",
        "PlayerLanguageKey",
        "EnergyParamsDataKey",
        "UnlockSpecialBookId",
        "UnlockMainAndSpecialCurrencyId",
        "ShowRatingWindowId",
        "FlyingObjectsNotifications",
        "game_server_player_id",
        "pc_settings",
        "device_install_id",
        "DAILY_ADS_DATA_PLAYER_PREFS",
    };

    static constexpr bool IsReserved(std::string_view key) {
        for (std::string_view reserved : Keys) {
            if (key == reserved) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace game

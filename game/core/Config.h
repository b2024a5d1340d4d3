#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// Compiled constants shared by the whole game. The content server's base address
// and the social page handle are settings (the app passes them in at start-up);
// every address below that depends on the base is derived from it on each call.
class Config {
public:
    // Stored as integers in the save and in content: the numbers are fixed.
    enum class Resources : int32_t {
        STARS = 0,
        SECTOR_CURRENCY = 1,
        MAIN_CURRENCY = 2,
        SPECIAL_CURRENCY = 3,
        PRESTIGE = 4,
        ENERGY = 5,
        SPECIAL_ITEM = 6,
        WOOD = 7,
        HAMMER = 8,
        BRICK = 9,
        WIRES = 10,
        NAILS = 11,
        PAINT = 12,
        MARBLE = 13,
        GRANITE = 14,
        COPPER = 15,
        GLASS = 16,
        CUTSCENE = 17,
        ENERGY_REWARD_VIDEO = 18,
        NONE = 19,
    };
    static constexpr int32_t RESOURCES_COUNT = 20;

    // WOOD .. GLASS.
    static constexpr bool IsBuildingMaterial(Resources r) {
        return r >= Resources::WOOD && r <= Resources::GLASS;
    }
    // "STARS", "WOOD", ...; "NONE" for values outside the enum.
    static std::string_view ResourceName(Resources r);
    // Inverse of ResourceName; false when the text names no resource.
    static bool TryParseResource(std::string_view name, Resources& out);

    // Scenes (build indices).
    static constexpr int32_t INTRO_SCENE_ID = 0;
    static constexpr int32_t MAIN_SCENE_ID = 1;
    static constexpr int32_t MAP_SCENE_ID = 2;
    static constexpr int32_t GAME_SCENE_ID = 3;
    static constexpr int32_t CLASSIC_MEMORY_SCENE_ID = 3;
    static constexpr int32_t CUTSCENE_SCENE_ID = 4;
    static constexpr int32_t PUZZLE_SCENE = 5;
    static constexpr int32_t WHEEL_OF_FORTUNE_SCENE = 6;

    // Screen and layout.
    static constexpr int32_t MAP_NATIVE_WIDTH = 2048;
    static constexpr int32_t MAP_NATIVE_HEIGHT = 2048;
    static constexpr int32_t HO_NATIVE_WIDTH = 2220;
    static constexpr int32_t HO_NATIVE_HEIGHT = 1440;
    static constexpr int32_t REFERENCE_UI_WIDTH = 1920;
    static constexpr int32_t REFERENCE_UI_HEIGHT = 1080;
    static constexpr float MAX_WIDTH = 600.0f;
    static constexpr float OFFSET_HEIGHT = 25.0f;
    static constexpr int32_t LEFT_FD_CAMERA_LAYER = 8;
    static constexpr int32_t RIGHT_FD_CAMERA_LAYER = 9;

    // Initial values, economy and limits.
    static constexpr int32_t START_ENERGY = 200;
    static constexpr int32_t START_MAIN_CURRENCY = 2500;
    static constexpr int32_t START_SPECIAL_CURRENCY = 60;
    static constexpr std::string_view START_SECTOR_ID = "sector_46";
    static constexpr std::string_view START_LOCATION_ID = "lucys_trunk";
    static constexpr std::string_view START_MAP_ID_ORVO = "orvo";
    static constexpr std::string_view START_MAP_ID_QUENFOLD = "mordor";
    static constexpr int32_t UNLOCKED_LOCATION = -1;
    static constexpr int32_t LOADING_ENERGY_TIME = 120;
    static constexpr int32_t MAX_ENERGY_VALUE = 110;
    static constexpr int32_t EXTRA_ENERGY = 30;
    static constexpr int32_t FACEBOOK_ENERGY_REWARD = 15;
    static constexpr int32_t REWARD_VIDEO_TIME = 2400;
    static constexpr int32_t FIRST_RELOAD_PRICE = 20;
    static constexpr int32_t MAX_HO_REWARDS = 5;
    static constexpr int32_t MAX_SHOP_CONTAINERS = 5;
    static constexpr int32_t MAX_SLOTS_IN_CONTAINER = 4;

    // Hidden-object play, memory game, audio and animation (durations in seconds).
    static constexpr int32_t WORD_SLOT_NUMBERS = 3;
    static constexpr int32_t IMAGE_SLOT_NUMBERS = 5;
    static constexpr float ITEM_TAKEN_ANIMATION_TIME = 0.5f;
    static constexpr float DISAPPEARING_LETTER_ANIMATION_TIME = 1.0f;
    static constexpr float DISAPPEARING_LETTER_ROUTINE_TIME = 4.0f;
    static constexpr float DISAPPEARING_LETTER_START_TIME = 1.0f;
    static constexpr float PROMPT_LETTER_ROUTINE_TIME = 1.0f;
    static constexpr float PROMPT_LETTER_START_TIME = 1.0f;
    static constexpr float TIME_BETWEEN_HINT_ITEM_ACTION = 0.6f;
    static constexpr int32_t TRIPLE_HINT_ITEMS = 3;
    static constexpr float COMBO_TIME = 4.0f;
    static constexpr int32_t MAX_COMBO = 9;
    static constexpr float THRESHOLD_ONE = 0.25f;
    static constexpr float THRESHOLD_TWO = 0.5f;
    static constexpr float THRESHOLD_THREE = 0.75f;
    static constexpr float REFILL_SINGLE_HINT_TIME = 0.5f;
    static constexpr float SHOW_WINDOW_DELAY_TIME = 2.5f;
    static constexpr int32_t CLASSIC_MEMORY_PAIR_NUMBER = 16;
    static constexpr int32_t CLASSIC_MEMORY_COLUMN_COUNT = 8;
    static constexpr int32_t CLASSIC_MEMORY_MAX_ATTEMPTS = 10;
    static constexpr float CARD_ANIM_TIME = 1.0f;
    static constexpr float SHUFFLE_CARDS_TIME = 0.2f;
    static constexpr float CARD_TWEEN_TIME = 0.15f;
    static constexpr float REMOVE_CARD_TWEEN_TIME = 0.1f;
    static constexpr int32_t MAX_SOUND_PLAYERS = 5;
    static constexpr int32_t MAX_MUSIC_PLAYERS = 1;
    static constexpr float SMOOTH_MUSIC_TIME = 0.4f;
    static constexpr float CUTSCENE_DELAY = 1.0f;
    static constexpr float OPEN_CLOSE_BOOK_TIME = 0.15f;
    static constexpr float LOOT_BOX_MOVE = 0.4f;
    static constexpr int32_t SUBTRACTION_HINT_SCORE = 100;
    static constexpr int32_t SUBTRACTION_PRECISION_SCORE = 10;
    static constexpr float HINT_MOVE_TIME = 0.75f;

    // Files and built-in resources.
    static constexpr std::string_view ASSET_BUNDLE_ANDROID_VERSION_FILE_NAME =
        "AssetBundleAndroidVersion.json";
    static constexpr std::string_view MAPS_RESOURCE_PATH = "Maps/";
    static constexpr std::string_view LOCKITS_RESOURCE_PATH = "Language/Lockits";
    static constexpr std::string_view RESOURCES_PATH_ORVO =
        "ResourceMaterials/Resource_Materials_Orvo";
    static constexpr std::string_view PACKAGE_NAME = "com.quenfold.lanternhall";
    static constexpr int32_t STEAM_APP_ID = 480;

    // Content server base address, without a trailing "/". A trailing "/" given
    // to the setter is dropped so the derived addresses never hold "//".
    static void SetContentBaseUrl(std::string_view url);
    static const std::string& ContentBaseUrl();
    // The generated content tree over file://; what the app uses without a flag.
    static std::string DefaultContentBaseUrl();

    // Addresses on the content server.
    static std::string ASSET_BUNDLE_PATH();
    static std::string CUTSCENE_VIDEO_PATH();
    static std::string DIALOG_VIDEO_URL();
    static std::string HELP_URL();
    static std::string APP_UPDATE_REQUIRED_URL();
    static std::string QUENFOLD_CONFIG_URL();
    // The newsletter window's on/off switch.
    static std::string NEWSLETTER_DATA_URL();

    // The game's social page handle.
    static void SetFacebookPage(std::string_view page);
    static const std::string& FBPAGE();
    // The web page of the board-game edition, opened from the newsletter window.
    static void SetBoardGamePage(std::string_view url);
    static const std::string& BOARD_GAME_PAGE();
};

}  // namespace game

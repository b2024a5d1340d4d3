/*
 * Translates resource values to and from their names and builds the content server addresses. The
 * base address and the two page settings live in function-local statics, each created on first use
 * and replaced by its setter. Server addresses are joined from the current base on each call, so
 * strings fetched before a change of base keep the old one.
 */
#include "game/core/Config.h"

#include <array>

namespace game {
namespace {

// Indexed by the enum's number, so the order must match Config::Resources exactly. A missing name
// at the end would still compile and leave an empty string there.
constexpr std::array<std::string_view, Config::RESOURCES_COUNT> kResourceNames = {
    "STARS",
    "SECTOR_CURRENCY",
    "MAIN_CURRENCY",
    "SPECIAL_CURRENCY",
    "PRESTIGE",
    "ENERGY",
    "SPECIAL_ITEM",
    "WOOD",
    "HAMMER",
    "BRICK",
    "WIRES",
    "NAILS",
    "PAINT",
    "MARBLE",
    "GRANITE",
    "COPPER",
    "GLASS",
    "CUTSCENE",
    "ENERGY_REWARD_VIDEO",
    "NONE",
};

// Removes every trailing slash, so "a//" becomes "a" and "/" becomes empty.
std::string StripTrailingSlashes(std::string_view url) {
    while (!url.empty() && url.back() == '/') {
        url.remove_suffix(1);
    }
    return std::string(url);
}

// The default is worked out on the first call, even when that call comes from the setter, which
// then overwrites it.
std::string& BaseUrl() {
    static std::string url = Config::DefaultContentBaseUrl();
    return url;
}

std::string& FacebookPage() {
    static std::string page = "lanternhallgame";
    return page;
}

std::string& BoardGamePage() {
    static std::string page = "https://www.lanternhall.example/boardgame";
    return page;
}

// The path must begin with "/", because the base is stored without one at its end.
std::string OnServer(std::string_view path) {
    return BaseUrl() + std::string(path);
}

}  // namespace

// The range check comes first because a negative number cast to size_t would index far past the
// table.
std::string_view Config::ResourceName(Resources r) {
    auto i = static_cast<int32_t>(r);
    if (i < 0 || i >= RESOURCES_COUNT) {
        return "NONE";
    }
    return kResourceNames[static_cast<size_t>(i)];
}

// The match is exact and case-sensitive. "NONE" is a listed name and so returns true; on failure
// out keeps its previous value.
bool Config::TryParseResource(std::string_view name, Resources& out) {
    for (size_t i = 0; i < kResourceNames.size(); ++i) {
        if (kResourceNames[i] == name) {
            out = static_cast<Resources>(i);
            return true;
        }
    }
    return false;
}

// A content URL set at build time takes precedence over an asset directory, and "/server" is added
// only to the directory.
std::string Config::DefaultContentBaseUrl() {
#if defined(LANTERNHALL_DEFAULT_CONTENT_URL)
    return StripTrailingSlashes(LANTERNHALL_DEFAULT_CONTENT_URL);
#elif defined(LANTERNHALL_DEFAULT_ASSET_DIR)
    return "file://" + StripTrailingSlashes(LANTERNHALL_DEFAULT_ASSET_DIR) + "/server";
#else
    return "file://server";
#endif
}

void Config::SetContentBaseUrl(std::string_view url) {
    BaseUrl() = StripTrailingSlashes(url);
}

const std::string& Config::ContentBaseUrl() {
    return BaseUrl();
}

std::string Config::ASSET_BUNDLE_PATH() {
    return OnServer("/lanternhall/Platforms");
}
std::string Config::CUTSCENE_VIDEO_PATH() {
    return OnServer("/lanternhall/Cutscene");
}
std::string Config::DIALOG_VIDEO_URL() {
    return OnServer("/lanternhall/DialogVideo");
}
std::string Config::HELP_URL() {
    return OnServer("/lanternhall/help/index.html");
}
std::string Config::APP_UPDATE_REQUIRED_URL() {
    return OnServer("/lanternhall/AppUpdateRequired.json");
}
std::string Config::QUENFOLD_CONFIG_URL() {
    return OnServer("/lanternhall/QuenfoldConfig.json");
}

std::string Config::NEWSLETTER_DATA_URL() {
    return OnServer("/lanternhall/Newsletter.json");
}

void Config::SetFacebookPage(std::string_view page) {
    FacebookPage() = std::string(page);
}
const std::string& Config::FBPAGE() {
    return FacebookPage();
}

void Config::SetBoardGamePage(std::string_view url) {
    BoardGamePage() = std::string(url);
}
const std::string& Config::BOARD_GAME_PAGE() {
    return BoardGamePage();
}

}  // namespace game

#pragma once

#include "game/core/Config.h"
#include "game/localization/SystemLanguage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One language's texts of a news item.
struct NewsMessage {
    // The localization service's language codes; 42 is no language.
    int32_t Language = 42;
    std::string Title;
    std::string Message;
};

// One reward row of a news item, as the remote file gives it.
struct NewsReward {
    int32_t Resource = static_cast<int32_t>(Config::Resources::NONE);
    int32_t Value = -1;

    // The resource to grant, or nothing when the row names no known resource
    // or no positive amount (the file comes from the network).
    std::optional<Config::Resources> Granted() const;
};

// One news item; ImageName is its picture's name and its id.
struct NewsData {
    std::vector<NewsMessage> Messages;
    std::string ImageName;
    bool New = false;
    std::vector<NewsReward> Rewards;
    int32_t Order = -1;

    // The message in `language`, else the English one; null when neither exists.
    const NewsMessage* MessageFor(SystemLanguage language) const;
    // The preference key whose presence marks the item collected.
    std::string CollectKey() const { return ImageName + "_collect"; }
};

struct NewsDataContainer {
    std::vector<NewsData> News;

    // Reads "News.json": a leading byte-order mark is dropped when present.
    // False with a reason when the text is not such a file.
    static bool Parse(std::string_view text, NewsDataContainer& out, std::string& error);
};

}  // namespace game

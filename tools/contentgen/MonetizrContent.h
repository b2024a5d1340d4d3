#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace contentgen {

class AtlasBuilder;
struct ContentSources;

// The branded-goods items from content/monetizr.json (id, stars, a picture
// recipe): the built-in asset "Monetizr/Monetizr", the row pictures and the
// map button's icon.
struct MonetizrContent {
    MonetizrContent();
    ~MonetizrContent();
    MonetizrContent(MonetizrContent&&) noexcept;

    std::unique_ptr<nlohmann::ordered_json> source;
    // Set when the source has no monetizr.json; Validate lists it with the other faults.
    std::string missingFile;

    static MonetizrContent Load(const std::filesystem::path& source,
                                std::vector<std::string>& problems);
    // The game's id rule, whole non-negative stars, no id twice, a title in
    // every language and the shop's and the popup's texts.
    void Validate(const ContentSources& sources, std::vector<std::string>& problems) const;
    // One picture per item, named by its id (the shop reads them from OTHER).
    void AddSprites(AtlasBuilder& other) const;
    // "icon_branded_goods" of the map's button.
    static void AddHudSprites(AtlasBuilder& hud);
    // "Monetizr/Monetizr.json": {"monetizrList": [{"id", "stars"}]}.
    void WriteAssets(const std::filesystem::path& assets, std::vector<std::string>& problems) const;
};

}  // namespace contentgen

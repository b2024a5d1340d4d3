#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace contentgen {

// The sample content as read from content/: records in their storage form,
// lockits per language, art recipes and the lists of sounds and clips.
struct ContentSources {
    ContentSources();
    ~ContentSources();
    ContentSources(ContentSources&&) noexcept;
    ContentSources& operator=(ContentSources&&) noexcept;

    struct Language {
        std::string languageId;
        std::string languageName;
        std::string languageExportName;
        std::map<std::string, std::string> texts;  // lockit id -> text, in file order below
        std::vector<std::string> order;
    };

    std::unique_ptr<nlohmann::ordered_json> map;        // the assembled content database
    std::unique_ptr<nlohmann::ordered_json> resources;  // {"resources": [...], "art": {...}}
    std::unique_ptr<nlohmann::ordered_json> art;
    std::unique_ptr<nlohmann::ordered_json> sounds;
    std::unique_ptr<nlohmann::ordered_json> videos;
    std::unique_ptr<nlohmann::ordered_json> credits;
    // The story library's texts: person -> "<chapter>_<part>" -> language -> text.
    std::unique_ptr<nlohmann::ordered_json> libraryStories;
    std::vector<Language> languages;
    // Remote files by path below the server's "lanternhall" folder.
    std::vector<std::pair<std::string, std::string>> remoteFiles;
    std::string helpHtml;

    // Reads every source; missing optional files read as empty, unreadable or
    // malformed ones are listed in `problems`.
    static ContentSources Load(const std::filesystem::path& folder,
                               std::vector<std::string>& problems);
};

// Where a hidden-object picture's items must lie (world units, origin at the
// picture's centre): what the widest view shows above the item panel, the
// whole width at 16:9 (height cropped to 1248.75) and a 4:3 tablet's 1920-wide
// view, less the panel's 170 of 1080 at the bottom.
struct HoVisibleArea {
    static constexpr double left = -940;
    static constexpr double right = 940;
    static constexpr double bottom = -410;
    static constexpr double top = 600;
};

// What the generated art holds, for the checks against the records.
struct GeneratedArt {
    std::map<std::string, std::set<std::string>> atlasSprites;  // atlas name -> sprite names
    // Location id -> per layout version, the item layer names.
    std::map<std::string, std::vector<std::vector<std::string>>> layoutItems;
    std::set<std::string> bundles;
    std::set<std::string> sounds;

    // The hidden-object pictures as laid out, for the checks of what a player sees.
    struct LayoutImage {
        int type = 0;
        std::string name;
        double x = 0;
        double y = 0;
    };
    struct LayoutLayer {
        int type = 0;
        std::string name;
        std::vector<LayoutImage> images;
    };
    // Location id -> per layout version, its layers.
    std::map<std::string, std::vector<std::vector<LayoutLayer>>> hoLayouts;
    // Atlas name -> sprite name -> width and height in world units.
    std::map<std::string, std::map<std::string, std::pair<double, double>>> spriteSizes;
};

}  // namespace contentgen

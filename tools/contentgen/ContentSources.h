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
    std::vector<Language> languages;
    // Remote files by path below the server's "lanternhall" folder.
    std::vector<std::pair<std::string, std::string>> remoteFiles;
    std::string helpHtml;

    // Reads every source; missing optional files read as empty, unreadable or
    // malformed ones are listed in `problems`.
    static ContentSources Load(const std::filesystem::path& folder,
                               std::vector<std::string>& problems);
};

// What the generated art holds, for the checks against the records.
struct GeneratedArt {
    std::map<std::string, std::set<std::string>> atlasSprites;  // atlas name -> sprite names
    // Location id -> per layout version, the item layer names.
    std::map<std::string, std::vector<std::vector<std::string>>> layoutItems;
    std::set<std::string> bundles;
    std::set<std::string> sounds;
};

}  // namespace contentgen

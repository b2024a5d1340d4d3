#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace contentgen {

struct ContentSources;
struct GeneratedArt;

// The story locations' built-in assets from content/story: the lists of
// their downloads and templates ("Cutscenes.json") and the templates
// themselves ("templates/<name>.json"), plus their videos from videos.json's
// "cutscene" list.
struct StoryContent {
    StoryContent();
    ~StoryContent();
    StoryContent(StoryContent&&) noexcept;

    std::unique_ptr<nlohmann::ordered_json> lists;
    std::map<std::string, std::unique_ptr<nlohmann::ordered_json>> templates;

    static StoryContent Load(const std::filesystem::path& source,
                             std::vector<std::string>& problems);
    // Video file names the server will hold ("<name>.m4v").
    static std::vector<std::string> VideoNames(const ContentSources& src);

    // The template types of the story engine's actions and trigger zones:
    // each is used by some sample template, so every one runs in play.
    static const std::vector<std::string>& ActionTypes();
    // Of those, the ones no template uses.
    std::vector<std::string> UnusedActionTypes() const;

    // Every story location in both lists; bundles, videos and templates that
    // exist; the sprites, sounds and texts the templates name; no action type
    // left unused.
    void Validate(const ContentSources& src, const GeneratedArt& art,
                  std::vector<std::string>& problems) const;
    // "Cutscene/Cutscenes.json" and "Cutscene/Templates/<name>.json".
    void WriteAssets(const std::filesystem::path& assets, std::vector<std::string>& problems) const;
    // "<site>/Cutscene/<name>.m4v".
    static void WriteVideos(const ContentSources& src, const std::filesystem::path& site,
                            std::vector<std::string>& problems);
};

}  // namespace contentgen

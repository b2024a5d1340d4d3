#pragma once

#include "engine/io/IoResult.h"

#include <string>
#include <utility>
#include <vector>

namespace contentgen {

class AtlasBuilder;
struct ContentSources;
struct GeneratedArt;

// The news feed and the in-game videos: a picture per news item (served
// beside "News.json"), the VIDEO sprites, the special-currency reward icon,
// and the checks of the feed and the video list.
struct NewsContent {
    static constexpr const char* REMOTE_NEWS = "News/News.json";

    // Each item's picture as PNG, named by its ImageName.
    static std::vector<std::pair<std::string, engine::Bytes>> Pictures(const ContentSources& src);
    // A picture per video, named by the video's id.
    static AtlasBuilder VideoAtlas(const ContentSources& src);
    // The reward icon of special currency in the OTHER atlas.
    static void AddOtherSprites(AtlasBuilder& other);
    // Every problem of the feed and the videos as one line each.
    static void Validate(const ContentSources& src, const GeneratedArt& art,
                         std::vector<std::string>& problems);
};

}  // namespace contentgen

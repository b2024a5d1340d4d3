#pragma once

#include <string>
#include <vector>

namespace contentgen {

class AtlasBuilder;
struct ContentSources;
struct GeneratedArt;

// The daily gift calendar's content: the DAILY_REWARD sprites (the boxes,
// the day plates and every icon the sets name) and the checks of the sets.
struct DailyContent {
    static AtlasBuilder Atlas(const ContentSources& src);
    // The map button's gift icon.
    static void AddHudSprites(AtlasBuilder& hud);
    // Every problem of the calendar sets as one line: a set the calendar can
    // start (new-player and standard), 28 days per set, known kinds, the
    // flying objects and collections the days name, their sprites and texts.
    static void Validate(const ContentSources& src, const GeneratedArt& art,
                         std::vector<std::string>& problems);
};

}  // namespace contentgen

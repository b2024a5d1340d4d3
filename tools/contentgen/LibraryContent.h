#pragma once

#include <string>
#include <vector>

namespace contentgen {

class AtlasBuilder;
class Canvas;
struct ContentSources;
struct GeneratedArt;

// What the story library needs from the content: the remote catalogue, the
// person bundles' chapter pictures and texts, and the window and HUD sprites.
struct LibraryContent {
    static constexpr const char* REMOTE_LIBRARY = "Library.json";
    // Below the content folder: per person, "<chapter>_<part>" -> language -> text.
    static constexpr const char* STORIES = "library/stories.json";
    static constexpr const char* LANGUAGES[2] = {"English", "German"};

    // The windows' ribbons, circles, dot, pink button and locked picture.
    static void AddUiSprites(AtlasBuilder& ui);
    static void AddHudSprites(AtlasBuilder& hud);
    // A chapter's picture: a lantern-lit scene tinted by the chapter's ribbon.
    static Canvas ChapterPicture(const std::string& name, double r, double g, double b);
    // Every problem of the catalogue as one line: its format, its ids (usable
    // as bundle names and preference keys), the sector that opens it, the
    // resources it names, a text in each language for every part, and a first
    // part a new player can buy.
    static void Validate(const ContentSources& src, const GeneratedArt& art,
                         std::vector<std::string>& problems);
};

}  // namespace contentgen

#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace contentgen {

struct ContentSources;

// The intro's subtitle files from content/timings ("<Language>Timings.json",
// <Language> being a lockit language's export name), shipped as the built-in
// "Language/<Language>Timings.json".
struct IntroTimings {
    // File name -> text, as read.
    std::map<std::string, std::string> files;

    static IntroTimings Load(const std::filesystem::path& source,
                             std::vector<std::string>& problems);
    // The English file is there (the fallback of every language); each file
    // belongs to a lockit language and reads as a list of entries with a text,
    // "mm:ss" times as the game's clock writes them, none ending before it
    // begins or after the intro clip.
    void Validate(const ContentSources& src, std::vector<std::string>& problems) const;
    void WriteAssets(const std::filesystem::path& assets, std::vector<std::string>& problems) const;

    // The game's clock text of a second: 65 -> "01:05", 600 -> "10:00".
    static std::string FormatTime(int seconds);
    // The second a clock text names, or -1 when the game's clock never writes it.
    static int ParseTime(const std::string& text);
};

}  // namespace contentgen

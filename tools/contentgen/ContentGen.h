#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace contentgen {

// Builds the content server tree and the game's built-in assets from content/.
class ContentGen {
public:
    struct Options {
        std::filesystem::path source;  // the content/ folder
        std::filesystem::path server;  // <build>/server
        std::filesystem::path assets;  // <build>/assets
        bool validateOnly = false;
    };
    struct Report {
        bool ok = false;
        std::vector<std::string> problems;
        // Said, not failed: content that works but looks wrong to a player.
        std::vector<std::string> warnings;
        std::vector<std::string> bundles;  // names written under Platforms/Android
    };

    static Report Run(const Options& options);
    static constexpr const char* kPlatform = "Android";
    // Bundle files carry the engine's bundle extension, as the game asks for them.
    static constexpr const char* kBundleExtension = ".bundle";

private:
    static Report RunSteps(const Options& options);
};

}  // namespace contentgen

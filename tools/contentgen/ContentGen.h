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
        std::vector<std::string> bundles;  // names written under Platforms/Android
    };

    static Report Run(const Options& options);
    static constexpr const char* kPlatform = "Android";

private:
    static Report RunSteps(const Options& options);
};

}  // namespace contentgen

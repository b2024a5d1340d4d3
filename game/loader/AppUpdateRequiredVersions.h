#pragma once

#include <string>
#include <vector>

namespace game {

// One platform's lowest allowed app version ("1.4.0").
struct AppUpdateRequiredVersionData {
    std::string Platform;
    std::string Version;
};

// "AppUpdateRequired.json" on the content server.
struct AppUpdateRequiredVersions {
    std::vector<AppUpdateRequiredVersionData> Data;

    void Add(std::string platform, std::string version) {
        Data.push_back({std::move(platform), std::move(version)});
    }
};

}  // namespace game

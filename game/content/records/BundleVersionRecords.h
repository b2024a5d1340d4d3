#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct AssetBundleVersionRecord {
    std::string assetBundleName;
    int32_t assetBundleVersion = 0;
};

// The server's bundle version list.
struct AssetBundleVersion {
    // Number of map bundles "map_0" .. "map_{n-1}".
    int32_t maxUpgrades = 0;
    std::vector<AssetBundleVersionRecord> versions;

    // The record of that bundle, or null.
    const AssetBundleVersionRecord* Find(const std::string& name) const;
};

// The version of the "content" bundle.
struct ContentData {
    uint32_t version = 0;
};

}  // namespace game

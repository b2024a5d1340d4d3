/*
 * Keeps safe offers as value records, each with its own package id per store and its resource
 * rows.
 */
#pragma once

#include "game/core/Config.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct SafeResource {
    int32_t maxNumber = -1;
    Config::Resources resource = Config::Resources::NONE;
};

struct Safe {
    std::string safeId;
    int32_t durationOfShowingSafe = 0;
    std::string googlePlayPackageId;
    std::string appStorePackageId;
    std::string amazonStorePackageId;
    std::string steamStorePackageId;
    std::vector<SafeResource> safeResources;

    void AddSafeResource() { safeResources.emplace_back(); }
    // Does nothing on an empty list, where pop_back would be undefined behaviour.
    void RemoveLastSafeResource() {
        if (!safeResources.empty()) {
            safeResources.pop_back();
        }
    }
};

// The safe offers of a map, in the order of their sequence.
struct SafeContainer {
    std::vector<Safe> safes;

    // The new safe gets the placeholder id "NONE" instead of an empty string, and starts without
    // resource rows.
    void AddSafe() {
        safes.emplace_back();
        safes.back().safeId = "NONE";
    }
};

}  // namespace game

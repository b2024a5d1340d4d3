#pragma once

#include "engine/core/Math.h"
#include "game/core/Config.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The catalogue of "Library.json": persons, their chapters and the chapters'
// parts. Fields the file leaves out keep these defaults.
struct LibraryUnlockRequirements {
    // The sector whose unlock opens the library.
    std::string SectorId;
    // Spelled as the file spells it; carried, not used.
    int32_t UpggradeLevel = -1;
};

struct LibraryPart {
    // Read when the reward is left open in the file.
    static constexpr int32_t DefaultReward = 5;

    std::string Id;
    int32_t Order = -1;
    int32_t UpgradeLevel = -1;
    std::string Image;
    int32_t UnlockValue = -1;
    Config::Resources UnlockResource = Config::Resources::NONE;
    int32_t BuyValue = -1;
    Config::Resources BuyResource = Config::Resources::NONE;
    int32_t RewardForReadingValue = -1;
    Config::Resources RewardForReadingResource = Config::Resources::NONE;

    int32_t RewardAmount() const {
        return RewardForReadingValue < 0 ? DefaultReward : RewardForReadingValue;
    }
    Config::Resources RewardResource() const {
        return RewardForReadingResource == Config::Resources::NONE ? Config::Resources::PRESTIGE
                                                                   : RewardForReadingResource;
    }
};

struct LibraryChapter {
    std::string Id;
    int32_t Order = -1;
    // The picture's name in the person's "images" atlas.
    std::string Image;
    engine::Color RibbonColor = engine::Color::White();
    std::vector<LibraryPart> Parts;
    // Carried, not used.
    std::vector<int32_t> SupportedLanguages;
};

struct LibraryPerson {
    // Also names the person's bundle, "library_" + Id.
    std::string Id;
    std::vector<LibraryChapter> Chapters;
};

struct LibrarySerializable {
    LibraryUnlockRequirements UnlockRequirements;
    std::vector<LibraryPerson> Persons;

    // Reads the downloaded file; a leading byte-order mark is dropped when there
    // is one. Persons, chapters and parts whose id cannot serve as a bundle name
    // or a preference key are left out with a log.
    static bool Parse(std::string_view text, LibrarySerializable& out, std::string& error);
};

// The editing form of the same catalogue; the game reads only the download.
struct LibraryDatabase {
    bool hasUnlockRequirements = false;
    bool hasPersons = false;
    LibraryUnlockRequirements UnlockRequirements;
    std::vector<LibraryPerson> Persons;

    // An empty requirement and an empty list where neither is set yet.
    void OnEnable() {
        if (!hasUnlockRequirements && !hasPersons) {
            UnlockRequirements = {};
            Persons.clear();
            hasUnlockRequirements = true;
            hasPersons = true;
        }
    }
};

}  // namespace game

/*
 * Defines the saved records of map progress, along with small records for resources, hints, found
 * items and watched cutscenes. Progress nests from MapDataList through MapData and SectorData down
 * to LocationData, and a sector can also hold one building step. Each struct pairs its save keys
 * with its members in Fields() and keeps unknown keys in extra, which stays out of that tuple.
 */
#pragma once

#include "game/save/records/RecordField.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

// Where a building's step cycle stands; saved as its number.
enum class BuildingUpgradeState : int32_t {
    // These numbers stand in existing saves, so a value must keep its meaning and a new state
    // needs an unused number.
    DIALOG = 0,
    WAIT = 1,
    WAIT_WATCH = 2,
    WATCH = 3,
    RENOVATE = 4
};

// The building step held by SectorData. Both times are texts that start empty, so a reader must
// cope with an empty one before parsing.
struct BuildingUpgrade {
    int32_t buildingUpgradeLevel = 0;
    std::string startUpgradeTime;
    std::string endUpgradeTime;
    BuildingUpgradeState state = BuildingUpgradeState::DIALOG;
    RawJson extra;

    // The quoted keys are the save format. Renaming a member is harmless, but after renaming a key
    // the value in an older save would count as unknown and the member would not receive it.
    static constexpr auto Fields() {
        using R = BuildingUpgrade;
        return std::make_tuple(Field("buildingUpgradeLevel", &R::buildingUpgradeLevel),
                               Field("startUpgradeTime", &R::startUpgradeTime),
                               Field("endUpgradeTime", &R::endUpgradeTime),
                               Field("state", &R::state));
    }
    // The comparison includes extra, so two records with equal fields but different unknown keys
    // are unequal.
    bool operator==(const BuildingUpgrade&) const = default;
};

// Progress of one unlocked or scored location. A score of -1 marks one that is
// unlocked and never scored.
struct LocationData {
    std::string locationId;
    // Starting below zero keeps a location that was never scored apart from one scored with 0.
    int32_t score = -1;
    int32_t totalScore = 0;
    bool showAnimation = false;
    RawJson extra;

    static constexpr auto Fields() {
        using R = LocationData;
        return std::make_tuple(Field("locationId", &R::locationId), Field("score", &R::score),
                               Field("totalScore", &R::totalScore),
                               Field("showAnimation", &R::showAnimation));
    }
    bool operator==(const LocationData&) const = default;
};

// Progress of one unlocked sector.
struct SectorData {
    std::string sectorId;
    std::vector<LocationData> locationData;
    int32_t upgradeLevel = 0;
    std::string startUpgradeTime;
    std::string endUpgradeTime;
    int32_t speedUpUpgradeCounter = 0;
    // Starts engaged, so a fresh sector already has a building record at level 0 in state DIALOG.
    // The optional can still be empty, so test it before use.
    std::optional<BuildingUpgrade> buildingUpgrade = BuildingUpgrade{};
    std::string lastPlayedLocationId;
    RawJson extra;

    static constexpr auto Fields() {
        using R = SectorData;
        return std::make_tuple(Field("sectorId", &R::sectorId),
                               Field("locationData", &R::locationData),
                               Field("upgradeLevel", &R::upgradeLevel),
                               Field("startUpgradeTime", &R::startUpgradeTime),
                               Field("endUpgradeTime", &R::endUpgradeTime),
                               Field("speedUpUpgradeCounter", &R::speedUpUpgradeCounter),
                               Field("buildingUpgrade", &R::buildingUpgrade),
                               Field("lastPlayedLocationId", &R::lastPlayedLocationId));
    }
    bool operator==(const SectorData&) const = default;
};

// Sectors carry no map id of their own; standing in this list is what ties them to the map.
struct MapData {
    std::string mapId;
    std::vector<SectorData> sectorData;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("mapId", &MapData::mapId),
                               Field("sectorData", &MapData::sectorData));
    }
    bool operator==(const MapData&) const = default;
};

// The outermost record of map progress. Wrapping the list in a record gives unknown keys beside it
// a place in extra.
struct MapDataList {
    std::vector<MapData> mapDataList;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("mapDataList", &MapDataList::mapDataList));
    }
    bool operator==(const MapDataList&) const = default;
};

// One resource amount; `type` is a Config::Resources value.
struct ResourceData {
    // Held as a plain number here, whereas RewardLoot uses the enum type itself.
    int32_t type = 0;
    int32_t value = 0;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("type", &ResourceData::type),
                               Field("value", &ResourceData::value));
    }
    bool operator==(const ResourceData&) const = default;
};

// Ids of watched cutscene locations and played minigame locations.
struct WatchedCutscenes {
    // A vector neither sorts nor removes duplicates, so uniqueness depends on the code that
    // appends.
    std::vector<std::string> ids;
    RawJson extra;

    static constexpr auto Fields() { return std::make_tuple(Field("ids", &WatchedCutscenes::ids)); }
    bool operator==(const WatchedCutscenes&) const = default;
};

// Special objects found in one location.
struct InventoryData {
    // This record is not nested under a map or sector, so it needs all three ids to name its
    // location.
    std::string mapId;
    std::string sectorId;
    std::string locationId;
    std::vector<std::string> items;
    RawJson extra;

    static constexpr auto Fields() {
        using R = InventoryData;
        return std::make_tuple(Field("mapId", &R::mapId), Field("sectorId", &R::sectorId),
                               Field("locationId", &R::locationId), Field("items", &R::items));
    }
    bool operator==(const InventoryData&) const = default;
};

// Hint count of one kind; `value` is always written as 0.
struct HintData {
    int32_t type = 0;
    // Stays in Fields() although it carries no information, so the key remains in the layout.
    int32_t value = 0;
    int32_t count = 0;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("type", &HintData::type), Field("value", &HintData::value),
                               Field("count", &HintData::count));
    }
    bool operator==(const HintData&) const = default;
};

}  // namespace game

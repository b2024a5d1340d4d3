#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// One opponent of the cast: a name and the picture's sprite name.
struct PersonData {
    std::string Name;
    std::string Image;
};

// One entry of a location's board; Place 1 is the first.
struct PersonInfoData {
    std::string Name;
    int32_t Score = 0;
    int32_t Place = 0;
    bool operator==(const PersonInfoData&) const = default;
};

struct LeaderboardData {
    std::string LocationId;
    std::vector<PersonInfoData> Persons;
};

// The whole file: one board per location, in the order they were made.
struct LeaderboardDataContainer {
    std::vector<LeaderboardData> data;
};

}  // namespace game

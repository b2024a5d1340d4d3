#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// The enumeration of WheelOfFortune, declared first so its sectors can use it.
struct WheelOfFortuneEnums {
    enum class Type : int32_t { BOOK = 0, COLLECTION = 1, RESOURCE = 2, POINT = 3 };
};

// One sector of a wheel.
class WheelOfFortuneReward {
public:
    WheelOfFortuneEnums::Type Type = WheelOfFortuneEnums::Type::BOOK;
    // A LootBoxType name, a Config::Resources name or a collection item id, by Type.
    std::string Id;
    std::string Image;
    int32_t Amount = 0;
    // Width of the sector in degrees.
    int32_t Angle = 0;
    float TintR = 0.0f;
    float TintG = 0.0f;
    float TintB = 0.0f;
};

// A wheel of fortune: its sectors around the wheel, in layout order.
class WheelOfFortune : public WheelOfFortuneEnums {
public:
    std::string Id;
    std::vector<WheelOfFortuneReward> Rewards;
    // Degrees between two studs on the rim.
    int32_t StudsSpacing = 20;
};

}  // namespace game

#pragma once

#include "game/content/records/FlyingObjectRecords.h"
#include "game/content/records/MapDecorationRecords.h"
#include "game/shop/ShopItem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace game {

// One row of a shop list: what kind of row it is and the record it offers.
struct MultiShopModel {
    enum class Type : int32_t {
        SHOP = 0,
        ADDITIONAL_MAIN_CURRENCY = 1,
        ADDITIONAL_SPECIAL_CURRENCY = 2,
        ADDITIONAL_WOF_SPECIAL_CURRENCY = 3,
        ADDITIONAL_BOOKS = 4,
        ADDITIONAL_WOF_TOOLS = 5,
        FLYING_OBJECTS = 6,
        STATUES = 7,
        SECTORS = 8,
        NONE = 9,
    };

    // The callbacks of the window that built the rows; one record per build of a list.
    struct Events {
        std::function<void()> OnOpenInfo = [] {};
        std::function<void()> OnClaimBook = [] {};
    };
    struct SectorParams {
        std::string SectorId;
        bool NoUpgradeAvailable = false;
    };
    struct StatueParams {
        MapDecoration Data;
    };
    struct FlyingObjectParams {
        FlyingObject Data;
    };

    Type SlotType = Type::NONE;
    bool AdMode = false;
    std::shared_ptr<Events> Actions = std::make_shared<Events>();
    ShopItem ShopItemData;
    SectorParams SectorData;
    StatueParams StatueData;
    FlyingObjectParams FlyingObjectData;
};

}  // namespace game

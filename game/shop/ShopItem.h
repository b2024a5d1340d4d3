#pragma once

#include "game/core/Config.h"
#include "game/shop/IStoreItem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// The enumerations of ShopItem, declared first so its reward rows can use them.
struct ShopItemEnums {
    enum class Category : int32_t {
        MAIN_CURRENCY = 0,
        SPECIAL_CURRENCY = 1,
        ENERGY = 2,
        BOOKS = 3,
        OBJECTS = 4,
        TOOLS = 5,
        NONE = 6,
    };
    enum class ItemBehaviour : int32_t {
        SingleFullEnergy = 0,
        DoubleFullEnergy = 1,
        PernamentFullEnergy = 2,
        Book = 3,
        None = 4,
    };
};

// One reward row of a catalogue item. Energy rows grant through their
// behaviour only; a book row grants special books whatever its type says.
struct ShopItemReward : StoreReward {
    Config::Resources Type = Config::Resources::STARS;
    ShopItemEnums::ItemBehaviour ItemBehaviour = ShopItemEnums::ItemBehaviour::SingleFullEnergy;
    int32_t Value = 0;

    ShopItemReward() = default;
    ShopItemReward(Config::Resources type, ShopItemEnums::ItemBehaviour behaviour, int32_t value)
        : Type(type), ItemBehaviour(behaviour), Value(value) {}

    StoreRewardCategory GetCategory() const override;
    std::string GetId() const override;
    int32_t GetAmount() const override { return Value; }
    // The behaviour the row adds to its item's list, none for a non-energy row.
    std::optional<StoreBehaviour> GetBehaviour() const;
};

// One item of the shop catalogue, sold for real money, for an in-game
// currency, or both at different times.
struct ShopItem : ShopItemEnums, IStoreItem {
    Category category = Category::NONE;
    std::string id = "New Shop Item";
    std::string lockitId;
    std::string imageId;
    int32_t order = -1;
    bool visible = true;
    int32_t price = -1;
    Config::Resources currency = Config::Resources::NONE;
    std::string googlePlayPackageId;
    std::string appStorePackageId;
    std::string amazonStorePackageId;
    std::string steamStorePackageId;
    std::string discountId;
    int64_t startTimestamp = -1;
    int64_t endTimestamp = -1;
    int32_t promotionWindowOrder = -1;
    bool isBestOffer = false;
    int32_t bonusPrice = -1;
    Config::Resources bonusCurrency = Config::Resources::NONE;
    std::string bonusGooglePlayPackageId;
    std::string bonusAppStorePackageId;
    std::string bonusAmazonStorePackageId;
    std::string bonusSteamStorePackageId;
    std::vector<ShopItemReward> rewards;

    // One behaviour per energy row, in row order.
    std::optional<std::vector<StoreBehaviour>> GetBehaviours() const override;
    // Current ids: the bonus ids where set (whether or not the promotion runs),
    // else the regular ids; default ids: the regular ids.
    const IAPPacket& GetPacket() const override;
    std::vector<const StoreReward*> GetRewards() const override;

private:
    mutable IAPPacket packet_;
};

}  // namespace game

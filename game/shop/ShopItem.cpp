#include "game/shop/ShopItem.h"

namespace game {

StoreRewardCategory ShopItemReward::GetCategory() const {
    switch (ItemBehaviour) {
        case ShopItemEnums::ItemBehaviour::None:
            return StoreRewardCategory::RESOURCE;
        case ShopItemEnums::ItemBehaviour::Book:
            return StoreRewardCategory::BOOK;
        default:
            return StoreRewardCategory::NONE;
    }
}

std::string ShopItemReward::GetId() const {
    if (ItemBehaviour == ShopItemEnums::ItemBehaviour::Book) {
        return "SPECIAL_BOX";
    }
    return std::string(Config::ResourceName(Type));
}

std::optional<StoreBehaviour> ShopItemReward::GetBehaviour() const {
    switch (ItemBehaviour) {
        case ShopItemEnums::ItemBehaviour::SingleFullEnergy:
            return StoreBehaviour::SINGLE_ENERGY;
        case ShopItemEnums::ItemBehaviour::DoubleFullEnergy:
            return StoreBehaviour::DOUBLE_ENERGY;
        case ShopItemEnums::ItemBehaviour::PernamentFullEnergy:
            return StoreBehaviour::PERNAMENT_ENERGY;
        default:
            return std::nullopt;
    }
}

std::optional<std::vector<StoreBehaviour>> ShopItem::GetBehaviours() const {
    std::vector<StoreBehaviour> out;
    for (const ShopItemReward& r : rewards) {
        if (auto b = r.GetBehaviour()) {
            out.push_back(*b);
        }
    }
    return out;
}

const IAPPacket& ShopItem::GetPacket() const {
    auto pick = [](const std::string& bonus, const std::string& regular) -> const std::string& {
        return bonus.empty() ? regular : bonus;
    };
    packet_.GooglePlayStoreId = pick(bonusGooglePlayPackageId, googlePlayPackageId);
    packet_.iOSAppStoreId = pick(bonusAppStorePackageId, appStorePackageId);
    packet_.AmazonAppStoreId = pick(bonusAmazonStorePackageId, amazonStorePackageId);
    packet_.SteamId = pick(bonusSteamStorePackageId, steamStorePackageId);
    packet_.DefaultGooglePlayStoreId = googlePlayPackageId;
    packet_.DefaultiOSAppStoreId = appStorePackageId;
    packet_.DefaultAmazonAppStoreId = amazonStorePackageId;
    packet_.DefaultSteamId = steamStorePackageId;
    return packet_;
}

std::vector<const StoreReward*> ShopItem::GetRewards() const {
    std::vector<const StoreReward*> out;
    out.reserve(rewards.size());
    for (const ShopItemReward& r : rewards) {
        out.push_back(&r);
    }
    return out;
}

}  // namespace game

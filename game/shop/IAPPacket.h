#pragma once

#include <string>

namespace game {

// The store product ids of one sellable item: the current ones (the discounted
// product while the item has one) and the regular ones, for four stores.
struct IAPPacket {
    std::string GooglePlayStoreId;
    std::string AmazonAppStoreId;
    std::string iOSAppStoreId;
    std::string SteamId;
    std::string DefaultGooglePlayStoreId;
    std::string DefaultAmazonAppStoreId;
    std::string DefaultiOSAppStoreId;
    std::string DefaultSteamId;

    const std::string& GetPacketId() const { return GooglePlayStoreId; }
    const std::string& GetDefaultPacketId() const { return DefaultGooglePlayStoreId; }
    // Sold for money: a regular or else a current Google Play id is set.
    bool IsValid() const;
    // Both Google Play ids set and different.
    bool HasDiscount() const;
};

}  // namespace game

#include "game/shop/SafeStoreItem.h"

namespace game {

SafeStoreItem::SafeStoreItem(Safe safe) : safe_(std::move(safe)) {
    packet_.GooglePlayStoreId = safe_.googlePlayPackageId;
    packet_.iOSAppStoreId = safe_.appStorePackageId;
    packet_.AmazonAppStoreId = safe_.amazonStorePackageId;
    packet_.SteamId = safe_.steamStorePackageId;
    packet_.DefaultGooglePlayStoreId = safe_.googlePlayPackageId;
    packet_.DefaultiOSAppStoreId = safe_.appStorePackageId;
    packet_.DefaultAmazonAppStoreId = safe_.amazonStorePackageId;
    packet_.DefaultSteamId = safe_.steamStorePackageId;
}

}  // namespace game

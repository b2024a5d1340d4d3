/*
 * Looks up the version record of an asset bundle by its exact name.
 */
#include "game/content/records/BundleVersionRecords.h"

namespace game {

// The first match wins. The pointer leads into versions and dangles once that vector reallocates
// or is destroyed.
const AssetBundleVersionRecord* AssetBundleVersion::Find(const std::string& name) const {
    for (const auto& record : versions) {
        if (record.assetBundleName == name) {
            return &record;
        }
    }
    return nullptr;
}

}  // namespace game

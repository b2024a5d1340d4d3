/*
 * Maps sectors, their unlock requirements and their upgrades to and from JSON.
 */
#include "game/content/json/RecordJson.h"

namespace game {

CONTENT_FIELDS(UnlockSectorRequirement) {
    F(resource);
    F(value);
    F(sectorId);
}
CONTENT_FIELDS(SectorUpgradeResource) {
    F(type);
    F(value);
}
// The keys match SectorUpgradeResource, but the type must stay distinct because the conversions
// are chosen by record type.
CONTENT_FIELDS(SectorUpgradeReward) {
    F(type);
    F(value);
}
// The key is reward here, while SectorUpgrade uses rewards.
CONTENT_FIELDS(SectorBuildingUpgrade) {
    F(actionId);
    F(reward);
    F(dialogId);
}
CONTENT_FIELDS(SectorUpgrade) {
    F(imageId);
    F(level);
    F(time);
    F(resources);
    F(rewards);
    F(buildingUpgrade);
}
CONTENT_FIELDS(Sector) {
    F(id);
    F(requirements);
    F(locations);
    F(upgrades);
    F(isBuildingUpgrade);
    F(sectorMusicId);
}

CONTENT_JSON_DEFINE(UnlockSectorRequirement)
CONTENT_JSON_DEFINE(SectorUpgradeResource)
CONTENT_JSON_DEFINE(SectorUpgradeReward)
CONTENT_JSON_DEFINE(SectorBuildingUpgrade)
CONTENT_JSON_DEFINE(SectorUpgrade)
CONTENT_JSON_DEFINE(Sector)

}  // namespace game

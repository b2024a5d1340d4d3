/*
 * Maps locations, their scene parts and their reward and requirement rows to and from JSON. The
 * larger records reach the smaller ones through the shared value conversion, so each field list
 * names only its own members. The kind flags of a location are plain data here and steer nothing.
 */
#include "game/content/json/RecordJson.h"

namespace game {

CONTENT_FIELDS(SceneReward) {
    F(resource);
    F(value);
    F(main);
    F(minValue);
}
CONTENT_FIELDS(SceneRequiredResource) {
    F(resource);
    F(value);
}
CONTENT_FIELDS(UnlockLocationRequirement) {
    F(resource);
    F(value);
    F(specialObjectId);
    F(cutsceneId);
}
CONTENT_FIELDS(HoModeData) {
    F(type);
    F(locationId);
}
CONTENT_FIELDS(HOLocation) {
    F(unlockRequirements);
    F(dialogBackgroundId);
    F(dialogVideoId);
    F(dialogIdBefore);
    F(dialogIdAfter);
    F(versions);
    F(hoType);
    F(useFlashLight);
    F(rewards);
    F(levelUpRewards);
    F(requiredResources);
    F(wheelsOfFortune);
    F(wheelOfFortuneRepeats);
    F(specialObjects);
    F(lastItem);
    F(collectionItems);
    F(sceneTime);
    F(itemScore);
    F(timeScore);
    F(hintScore);
    F(precisionScore);
    F(itemCountMin);
    F(itemCountMax);
    F(stars);
    F(extraLeaderboardScore);
    F(eventId);
    F(hoMusicId);
}
// The record starts with five blank requirement rows, five dialogs and ten tips. An array in the
// content replaces the whole default list, so two entries leave two rows.
CONTENT_FIELDS(CutsceneLocation) {
    F(unlockRequirements);
    F(dialogs);
    F(tips);
    F(levelUpRewards);
    F(requiredResources);
    F(eventId);
    F(cutsceneMusicId);
}
CONTENT_FIELDS(MiniGameLocation) {
    F(unlockRequirements);
    F(dialogs);
    F(requiredResources);
    F(rewards);
    F(levelUpRewards);
    F(eventId);
    F(minigameMusicId);
    F(maxTime);
    F(thresholds);
    F(maxEnergy);
}
// The three parts are visited whatever isHO, isCutscene and isMiniGame say, so a written location
// has a key for each part.
CONTENT_FIELDS(Location) {
    F(id);
    F(isHO);
    F(hoLocation);
    F(isCutscene);
    F(cutsceneLocation);
    F(isMiniGame);
    F(miniGameLocation);
    F(prestigeLevel);
    F(postprocessType);
}

CONTENT_JSON_DEFINE(SceneReward)
CONTENT_JSON_DEFINE(SceneRequiredResource)
CONTENT_JSON_DEFINE(UnlockLocationRequirement)
CONTENT_JSON_DEFINE(HoModeData)
CONTENT_JSON_DEFINE(HOLocation)
CONTENT_JSON_DEFINE(CutsceneLocation)
CONTENT_JSON_DEFINE(MiniGameLocation)
CONTENT_JSON_DEFINE(Location)

}  // namespace game

/*
 * Answers queries on a cutscene whose lists are padded with blank rows. Each getter copies the
 * rows that are set into a new list, so callers need no checks for blanks and cannot change the
 * record through the result.
 */
#include "game/content/records/CutsceneLocation.h"

namespace game {

std::vector<std::string> CutsceneLocation::GetSpecialObjectFromUnlockRequirements() const {
    std::vector<std::string> out;
    for (const UnlockLocationRequirement& row : unlockRequirements) {
        // Both tests are needed: a SPECIAL_ITEM row may still have an empty id, and other
        // resources name no special object here.
        if (row.resource == Config::Resources::SPECIAL_ITEM && !row.specialObjectId.empty()) {
            out.push_back(row.specialObjectId);
        }
    }
    return out;
}

std::vector<std::string> CutsceneLocation::GetDialogs() const {
    std::vector<std::string> out;
    for (const std::string& id : dialogs) {
        if (!id.empty()) {
            out.push_back(id);
        }
    }
    return out;
}

std::vector<SceneRequiredResource> CutsceneLocation::GetSceneRequiredResource() const {
    std::vector<SceneRequiredResource> out;
    for (const SceneRequiredResource& row : requiredResources) {
        // Only the resource decides; a row is returned whatever its value is.
        if (row.resource != Config::Resources::NONE) {
            out.push_back(row);
        }
    }
    return out;
}

std::vector<std::string> CutsceneLocation::GetTips() const {
    std::vector<std::string> out;
    for (const std::string& id : tips) {
        if (!id.empty()) {
            out.push_back(id);
        }
    }
    return out;
}

}  // namespace game

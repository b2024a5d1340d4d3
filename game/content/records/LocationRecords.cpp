/*
 * Turns the padded row lists of location records into lists of the rows that are filled in. The
 * records start with a fixed number of default rows, so each filter copies the rows that pass its
 * test, keeps their order and leaves the record untouched. Since gaps are closed, an index into a
 * result is not an index into the record. Hidden-object and cutscene queries are members, while
 * most puzzle queries are free functions.
 */
#include "game/content/records/LocationRecords.h"
#include "game/content/records/MiniGameLocationQueries.h"

#include <algorithm>

namespace game {

namespace {

// Relies on IsEmpty, which ignores the value: a NONE row with only a cutscene id is kept, while a
// NONE row with a value but no ids is dropped.
std::vector<UnlockLocationRequirement> NonEmpty(
    const std::vector<UnlockLocationRequirement>& rows) {
    std::vector<UnlockLocationRequirement> out;
    for (const auto& row : rows) {
        if (!row.IsEmpty()) {
            out.push_back(row);
        }
    }
    return out;
}

}  // namespace

std::vector<SceneReward> HOLocation::GetSceneReward() const {
    std::vector<SceneReward> out;
    for (const auto& r : rewards) {
        if (r.resource != Config::Resources::NONE) {
            out.push_back(r);
        }
    }
    return out;
}

std::vector<std::string> HOLocation::GetNonEmptySpecialObjects() const {
    std::vector<std::string> out;
    for (const auto& s : specialObjects) {
        if (!s.empty()) {
            out.push_back(s);
        }
    }
    return out;
}

// Searches the unfiltered list, so an empty objectId matches a row that was never filled in.
// Callers should pass a real id.
bool HOLocation::IsSpecialItem(const std::string& objectId) const {
    return std::find(specialObjects.begin(), specialObjects.end(), objectId) !=
           specialObjects.end();
}

// With versions "a", "", "b", "", "" the result is 2, although the second filled entry sits at
// index 2.
int32_t HOLocation::GetVersionCount() const {
    return static_cast<int32_t>(std::count_if(versions.begin(), versions.end(),
                                              [](const std::string& v) { return !v.empty(); }));
}

std::vector<UnlockLocationRequirement> HOLocation::GetUnlockRequirements() const {
    return NonEmpty(unlockRequirements);
}

std::vector<SceneRequiredResource> HOLocation::GetSceneRequiredResource() const {
    std::vector<SceneRequiredResource> out;
    for (const auto& r : requiredResources) {
        if (r.resource != Config::Resources::NONE) {
            out.push_back(r);
        }
    }
    return out;
}

// Replaces the whole list, which clears every flag and also restores the length to
// MAX_MISSION_DATA if it had changed.
void HOLocation::FillListLatItem() {
    lastItem = std::vector<bool>(MAX_MISSION_DATA, false);
}

std::vector<UnlockLocationRequirement> CutsceneLocation::GetUnlockRequirements() const {
    return NonEmpty(unlockRequirements);
}

std::vector<UnlockLocationRequirement> MiniGameLocation::GetUnlockRequirements() const {
    return NonEmpty(unlockRequirements);
}

// Both conditions matter: a row with an object id but another resource counts as filled in
// GetUnlockRequirements, yet it is skipped here.
std::vector<std::string> GetSpecialObjectFromUnlockRequirements(const MiniGameLocation& puzzle) {
    std::vector<std::string> out;
    for (const UnlockLocationRequirement& r : puzzle.unlockRequirements) {
        if (r.resource == Config::Resources::SPECIAL_ITEM && !r.specialObjectId.empty()) {
            out.push_back(r.specialObjectId);
        }
    }
    return out;
}

std::vector<std::string> GetDialogs(const MiniGameLocation& puzzle) {
    std::vector<std::string> out;
    for (const std::string& d : puzzle.dialogs) {
        if (!d.empty()) {
            out.push_back(d);
        }
    }
    return out;
}

std::vector<SceneRequiredResource> GetSceneRequiredResource(const MiniGameLocation& puzzle) {
    std::vector<SceneRequiredResource> out;
    for (const SceneRequiredResource& r : puzzle.requiredResources) {
        if (r.resource != Config::Resources::NONE) {
            out.push_back(r);
        }
    }
    return out;
}

// Filters on the resource alone, so a row with a resource is returned even if its value is still
// the default -1.
std::vector<SceneReward> GetSceneReward(const MiniGameLocation& puzzle) {
    std::vector<SceneReward> out;
    for (const SceneReward& r : puzzle.rewards) {
        if (r.resource != Config::Resources::NONE) {
            out.push_back(r);
        }
    }
    return out;
}

}  // namespace game

/*
 * Counts finished plays of locations on the current map. One type follows a single location and
 * looks up its kind in the content to choose the event it listens to; the other adds one per
 * OnHOPlayed, whichever location was played.
 */
#include "game/content/ContentManager.h"
#include "game/core/EventManager.h"
#include "game/progression/quests/QuestDestinations.h"
#include "game/progression/quests/types/QuestSources.h"
#include "game/progression/quests/types/QuestTypes.h"
#include "game/save/PlayerManager.h"

namespace game {

using questsources::Slot;

void PlayLocationGameQuest::Initialize() {
    if (IsComplete()) {
        return;
    }
    const ContentManager* content =
        Slot(GameManager::ContentManager, "ContentManager", "GetLocation");
    EventManager* events = Slot(GameManager::EventManager, "EventManager", "OnHOPlayed");
    if (content == nullptr || events == nullptr) {
        return;
    }
    const std::string& locationId = Requirement().Id;
    // The requirement holds just the location's id, while GetLocation wants its sector as well, so
    // the sector is found first. An id the map lacks ends as a null location and no subscription.
    const Sector* sector = content->GetSectorForLocation(GameManager::MapId, locationId);
    const Location* location =
        sector != nullptr ? content->GetLocation(GameManager::MapId, sector->id, locationId)
                          : nullptr;
    if (location == nullptr) {
        return;
    }
    // One handler fits all three events because each passes the id of the location played.
    auto count = [this](const std::string& played) {
        if (played == Requirement().Id) {
            SetProgress(Progress() + 1);
        }
    };
    // Each kind of location reports its end through its own event.
    if (location->isHO) {
        // The flags are tested in order and one subscription is kept: a location with both isHO
        // and isMiniGame set listens to OnHOPlayed alone.
        subscription = events->OnHOPlayed.Subscribe(count);
    } else if (location->isMiniGame) {
        subscription = events->OnPuzzleComplete.Subscribe(count);
    } else if (location->isCutscene) {
        subscription = events->OnCutsceneComplete.Subscribe(count);
    }
}

void PlayLocationGameQuest::Show() {
    QuestDestinations::FlyToLocation({}, Requirement().Id, true);
}

void PlayLocationsGameQuest::Initialize() {
    if (IsComplete()) {
        return;
    }
    if (EventManager* events = Slot(GameManager::EventManager, "EventManager", "OnHOPlayed")) {
        subscription = events->OnHOPlayed.Subscribe(
            [this](const std::string&) { SetProgress(Progress() + 1); });
    }
}

void PlayLocationsGameQuest::Show() {
    const PlayerManager* player =
        Slot(GameManager::PlayerManager, "PlayerManager", "GetLastUnlockedLocation");
    if (player == nullptr) {
        return;
    }
    // Looked up at the time of the call, so the target moves on as the player unlocks more.
    QuestDestinations::FlyToLocation({}, player->GetLastUnlockedLocation(GameManager::MapId),
                                     false);
}

}  // namespace game

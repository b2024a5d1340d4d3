/*
 * Turns received collections into quest progress: one type waits for a single named collection,
 * the other counts whichever arrives. Both add to the progress they already hold and never ask
 * what was received earlier, so a collection counts only while the subscription made in Initialize
 * is alive.
 */
#include "game/progression/collections/CollectionManager.h"
#include "game/progression/quests/QuestDestinations.h"
#include "game/progression/quests/types/QuestSources.h"
#include "game/progression/quests/types/QuestTypes.h"

namespace game {

using questsources::Slot;

void CollectCollectionGameQuest::Initialize() {
    if (IsComplete()) {
        return;
    }
    if (CollectionManager* collections =
            Slot(GameManager::CollectionManager, "CollectionManager", "OnCollectionReceived")) {
        subscription =
            collections->OnCollectionReceived.Subscribe([this](const std::string& collectionId) {
                if (collectionId == Requirement().Id) {
                    SetProgress(Progress() + 1);
                }
            });
    }
}

void CollectCollectionGameQuest::Show() {
    QuestDestinations::Collection(Requirement().Id);
}

void CollectCollectionsGameQuest::Initialize() {
    if (IsComplete()) {
        return;
    }
    if (CollectionManager* collections =
            Slot(GameManager::CollectionManager, "CollectionManager", "OnCollectionReceived")) {
        // The id is not looked at, so two events for the same collection add two.
        subscription = collections->OnCollectionReceived.Subscribe(
            [this](const std::string&) { SetProgress(Progress() + 1); });
    }
}

void CollectCollectionsGameQuest::Show() {
    QuestDestinations::CollectionWindow();
}

}  // namespace game

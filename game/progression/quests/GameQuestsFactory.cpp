/*
 * Turns a quest record into the run-time object that counts and ends it, choosing the class by the
 * record's type. Each call makes a separate object that is not yet counting: the caller subscribes
 * to it, restores any kept progress and then calls Initialize. The factory holds on to nothing it
 * makes, so the caller's pointer is what keeps the quest alive.
 */
#include "game/progression/quests/GameQuestsFactory.h"

#include "game/progression/quests/types/QuestTypes.h"

namespace game {

std::shared_ptr<GameQuest> GameQuestsFactory::GetQuest(const Quest& quest) const {
    using T = Quest::QuestType;
    // There is no default label, so a compiler with switch warnings on can point out an enumerator
    // that has no case. A new quest type needs both its class and a case here; until then its
    // quests come back as null and QuestManager passes them over.
    switch (quest.Type) {
        case T::UPGRADE_SECTOR:
            // A shared pointer is needed in every case: Collect and Skip call shared_from_this,
            // which throws std::bad_weak_ptr on an object that no shared_ptr owns.
            return std::make_shared<UpgradeSectorGameQuest>(quest);
        case T::UNLOCK_SECTOR:
            return std::make_shared<UnlockSectorGameQuest>(quest);
        case T::REACH_GENERAL_RESOURCES:
            return std::make_shared<ReachGeneralResourcesGameQuest>(quest);
        case T::GET_RESOURCES:
            return std::make_shared<GetResourcesGameQuest>(quest);
        case T::REACH_GENERAL_STARS:
            return std::make_shared<ReachGeneralStarsGameQuest>(quest);
        case T::GET_STARS:
            return std::make_shared<GetStarsGameQuest>(quest);
        case T::GET_HO_SCENE_STARS:
            return std::make_shared<GetHOSceneStarsGameQuest>(quest);
        case T::PLAY_LOCATION:
            return std::make_shared<PlayLocationGameQuest>(quest);
        case T::PLAY_LOCATIONS:
            return std::make_shared<PlayLocationsGameQuest>(quest);
        case T::COLLECT_COLLECTION:
            return std::make_shared<CollectCollectionGameQuest>(quest);
        case T::COLLECT_COLLECTIONS:
            return std::make_shared<CollectCollectionsGameQuest>(quest);
        case T::BUY_FLYING_OBJECT:
            return std::make_shared<BuyFlyingObjectGameQuest>(quest);
        case T::BUY_FLYING_OBJECTS:
            return std::make_shared<BuyFlyingObjectsGameQuest>(quest);
        case T::ACQUIRE_FLYING_OBJECTS:
            return std::make_shared<AcquireFlyingObjectsGameQuest>(quest);
        case T::BUY_MAP_DECORATION:
            return std::make_shared<BuyMapDecorationGameQuest>(quest);
        case T::BUY_MAP_DECORATIONS:
            return std::make_shared<BuyMapDecorationsGameQuest>(quest);
        case T::ACQUIRE_MAP_DECORATIONS:
            return std::make_shared<AcquireMapDecorationsGameQuest>(quest);
        case T::OPEN_BOOK:
            return std::make_shared<OpenBookGameQuest>(quest);
        case T::OPEN_BOOKS:
            return std::make_shared<OpenBooksGameQuest>(quest);
        case T::UPGRADE_SECTORS:
            return std::make_shared<UpgradeSectorsGameQuest>(quest);
        case T::UNLOCK_SECTORS:
            return std::make_shared<UnlockSectorsGameQuest>(quest);
        case T::WATCH_VIDEO:
            return std::make_shared<WatchVideoGameQuest>(quest);
        case T::NONE:
            break;
    }
    return nullptr;
}

}  // namespace game

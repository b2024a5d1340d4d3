/*
 * Loads the quest record into QuestManager and lends it back for the save, or lends the kept
 * record while no manager is live.
 */
#include "game/core/GameManager.h"
#include "game/progression/quests/QuestManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

void NewQuestPart::Read(PlayerManager&, const SaveData& loaded) {
    if (QuestManager* quests = GameManager::QuestManager.Get()) {
        // A null pointer tells the manager the save has no quest record; Default starts a new game
        // by the same call.
        quests->LoadFromSaveData(loaded.newQuestData ? &*loaded.newQuestData : nullptr);
    } else {
        GameManager::LogEmptySlot("QuestManager", "LoadFromSaveData");
    }
}

PartValue<NewQuestData> NewQuestPart::Write(const PlayerManager&, const SaveData& kept) {
    if (QuestManager* quests = GameManager::QuestManager.Get()) {
        // Lent, not copied, so write it before the quests change.
        return PartValue<NewQuestData>::Lend(quests->ConvertToSaveData());
    }
    return PartValue<NewQuestData>::Lend(kept.newQuestData);
}

void NewQuestPart::Default(PlayerManager&, SaveData& kept) {
    kept.newQuestData = NewQuestData{};
    if (QuestManager* quests = GameManager::QuestManager.Get()) {
        quests->LoadFromSaveData(nullptr);
    } else {
        GameManager::LogEmptySlot("QuestManager", "LoadFromSaveData");
    }
}

}  // namespace game::saveparts

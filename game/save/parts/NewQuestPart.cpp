#include "game/core/GameManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

// Kept as loaded until QuestManager is built (see QuestPart).
void NewQuestPart::Read(PlayerManager&, const SaveData&) {}

PartValue<NewQuestData> NewQuestPart::Write(const PlayerManager&, const SaveData& kept) {
    return PartValue<NewQuestData>::Lend(kept.newQuestData);
}

void NewQuestPart::Default(PlayerManager&, SaveData& kept) {
    kept.newQuestData = NewQuestData{};
}

}  // namespace game::saveparts

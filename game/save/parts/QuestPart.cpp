#include "game/core/GameManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

// The old quest list stays in the layout: QuestManager reads nothing from it
// and the save writes it as none. While no manager exists it is kept as loaded.
void QuestPart::Read(PlayerManager&, const SaveData&) {}

PartValue<QuestData> QuestPart::Write(const PlayerManager&, const SaveData& kept) {
    if (GameManager::QuestManager) {
        return {};
    }
    return PartValue<QuestData>::Lend(kept.questData);
}

void QuestPart::Default(PlayerManager&, SaveData&) {}

}  // namespace game::saveparts

/*
 * Covers two hint lists of the record: the old one is ignored on load and written empty, while the
 * current one goes to HintManager and comes back from it.
 */
#include "game/core/GameManager.h"
#include "game/hint/HintManager.h"
#include "game/save/PlayerManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

void OldHintsPart::Read(PlayerManager&, const SaveData&) {}

// An empty list is returned rather than an empty PartValue, so the key is written as a list of no
// items and not as null.
PartValue<std::vector<HintData>> OldHintsPart::Write(const PlayerManager&, const SaveData&) {
    return std::vector<HintData>{};
}

void OldHintsPart::Default(PlayerManager&, SaveData&) {}

void HintsPart::Read(PlayerManager&, const SaveData& loaded) {
    if (::game::HintManager* hints = GameManager::HintManager.Get()) {
        hints->SetData(&loaded.hintsData);
    } else {
        GameManager::LogEmptySlot("HintManager", "SetData");
    }
}

// The hint counts as the live manager holds them.
PartValue<std::vector<HintData>> HintsPart::Write(const PlayerManager&, const SaveData& kept) {
    if (const ::game::HintManager* hints = GameManager::HintManager.Get()) {
        return hints->ConvertToData();
    }
    GameManager::LogEmptySlot("HintManager", "ConvertToData");
    // Lent from `kept`, so the result is valid only while `kept` lives unchanged.
    return PartValue<std::vector<HintData>>::Lend(kept.hintsData);
}

void HintsPart::Default(PlayerManager&, SaveData&) {
    if (::game::HintManager* hints = GameManager::HintManager.Get()) {
        hints->CreateData();
    } else {
        GameManager::LogEmptySlot("HintManager", "CreateData");
    }
}

}  // namespace game::saveparts

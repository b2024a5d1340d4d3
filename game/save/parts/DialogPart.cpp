/*
 * Carries the dialog record between the save and the live dialog manager. Read passes on only a
 * record that is present, and Write has the manager convert its state into a new one.
 */
#include "game/core/GameManager.h"
#include "game/save/parts/SaveParts.h"
#include "game/story/dialog/DialogManager.h"

namespace game::saveparts {

void DialogPart::Read(PlayerManager&, const SaveData& loaded) {
    // A save without the list leaves the completed dialogs empty.
    if (DialogManager* dialogs = GameManager::DialogManager.Get()) {
        if (loaded.dialogData) {
            dialogs->SetData(*loaded.dialogData);
        }
    } else {
        GameManager::LogEmptySlot("DialogManager", "SetData");
    }
}

PartValue<DialogData> DialogPart::Write(const PlayerManager&, const SaveData& kept) {
    if (const DialogManager* dialogs = GameManager::DialogManager.Get()) {
        return dialogs->ConvertDialogToData();
    }
    // The kept record stands in for the manager's, so the write still carries the dialog data.
    GameManager::LogEmptySlot("DialogManager", "ConvertDialogToData");
    return PartValue<DialogData>::Lend(kept.dialogData);
}

void DialogPart::Default(PlayerManager&, SaveData& kept) {
    kept.dialogData = DialogData{};
}

}  // namespace game::saveparts

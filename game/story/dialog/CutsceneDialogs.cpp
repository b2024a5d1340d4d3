#include "game/story/dialog/CutsceneDialogs.h"

#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/story/dialog/DialogLineView.h"

namespace game {

void CutsceneDialogs::Create(const std::string& mapId, const std::string& dialogId,
                             std::function<void()> dialogsCompleted) {
    DialogLineView::PlayClick();
    onDialogsCompleted = std::move(dialogsCompleted);
    currentDialog = -1;
    dialogs.clear();
    if (ContentManager* content = GameManager::ContentManager.Get()) {
        if (auto lines = content->GetDialogs(mapId, dialogId)) {
            dialogs = std::move(*lines);
        }
    } else {
        GameManager::LogEmptySlot("ContentManager", "GetDialogs");
    }
    if (dialogs.empty()) {
        return;
    }
    isCompleted = false;
    ShowNext();
}

void CutsceneDialogs::ShowNext() {
    ++currentDialog;
    if (currentDialog < static_cast<int32_t>(dialogs.size())) {
        ChangeContent();
        return;
    }
    // Set before the callback, which can therefore already read the dialog as completed.
    isCompleted = true;
    if (onDialogsCompleted) {
        onDialogsCompleted();
    }
}

void CutsceneDialogs::ChangeContent() {
    if (currentDialog < 0 || currentDialog >= static_cast<int32_t>(dialogs.size())) {
        return;
    }
    DialogLineView::PlayClick();
    const Dialog& line = dialogs[static_cast<size_t>(currentDialog)];
    if (engine::Text* text = dialogText.Get()) {
        text->SetText(DialogLineView::Text(line));
    }
    // The name as stored: these scenes do not rename anyone.
    if (engine::Text* name = personNameText.Get()) {
        // Speakers count from 1 and slots from 0: speaker 2 reads the second name, while speaker 0
        // becomes slot -1 and gives an empty name.
        name->SetText(DialogLineView::Name(line, line.speakingPerson - 1));
    }
}

}  // namespace game

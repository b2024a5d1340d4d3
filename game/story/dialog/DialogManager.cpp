/*
 * Runs one dialog at a time as a list of lines, an index and a target window. Create loads the
 * lines and draws the first; NextDialog moves the index and draws again, or past the end records
 * the id and dispatches the completion event. The list of completed ids also decides HasDialogs
 * and is what SetData and ConvertDialogToData exchange with the save record.
 */
#include "game/story/dialog/DialogManager.h"

#include "game/content/ContentManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/story/dialog/DialogLineView.h"
#include "game/story/dialog/DialogWindow.h"
#include "game/story/dialog/NewDialogWindow.h"
#include "game/ui/IWindow.h"

#include <algorithm>

namespace game {

void DialogManager::Awake() {
    GameManager::Register(GameManager::DialogManager, this);
}

void DialogManager::Create(const std::string& dialogId, IWindow* dialog, bool isHoScene) {
    id = dialogId;
    dialogWindow = engine::Ref<IWindow>(dialog);
    hoScene = isHoScene;
    currentDialog = 0;
    // Emptied before the load, so when no lines are found none remain from the previous dialog and
    // ChangeContent draws nothing.
    dialogs.clear();
    if (ContentManager* content = GameManager::ContentManager.Get()) {
        // A map whose content is not loaded has no lines.
        if (auto lines = content->GetDialogs(GameManager::MapId, dialogId)) {
            dialogs = std::move(*lines);
        }
    } else {
        GameManager::LogEmptySlot("ContentManager", "GetDialogs");
    }
    ChangeContent();
}

bool DialogManager::HasDialogs() const {
    return !dialogs.empty() && std::find(completedDialogs.begin(), completedDialogs.end(), id) ==
                                   completedDialogs.end();
}

void DialogManager::ChangeContent() {
    // Covers an empty list as well as an index that NextDialog has moved past the last line.
    if (currentDialog < 0 || currentDialog >= static_cast<int32_t>(dialogs.size())) {
        return;
    }
    IWindow* window = dialogWindow.Get();
    const Dialog& line = dialogs[static_cast<size_t>(currentDialog)];
    // A window that is gone is null here, and both casts then give null.
    if (auto* map = dynamic_cast<DialogWindow*>(window)) {
        map->Create(line, hoScene);
    } else if (auto* scene = dynamic_cast<NewDialogWindow*>(window)) {
        scene->Create(line);
    }
}

void DialogManager::NextDialog() {
    DialogLineView::PlayClick();
    // With two lines the first call draws index 1 and the second reaches 2 and completes. A dialog
    // without lines completes on the first call.
    ++currentDialog;
    if (currentDialog < static_cast<int32_t>(dialogs.size())) {
        ChangeContent();
        return;
    }
    // Recorded before the event goes out, so a listener that asks HasDialogs about this dialog
    // already gets false.
    completedDialogs.push_back(id);
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Dispatch(EventManager::DIALOG_COMPLETED);
    } else {
        GameManager::LogEmptySlot("EventManager", "Dispatch");
    }
}

void DialogManager::RemoveCompletedDialog(const std::string& dialogId) {
    auto it = std::find(completedDialogs.begin(), completedDialogs.end(), dialogId);
    if (it != completedDialogs.end()) {
        completedDialogs.erase(it);
    }
}

std::string DialogManager::GetPersonSpriteName(const Dialog& dialog, int32_t personIndex) {
    if (personIndex < 0 || personIndex >= static_cast<int32_t>(dialog.persons.size())) {
        return {};
    }
    const std::string& person = dialog.persons[static_cast<size_t>(personIndex)];
    // The two lists are checked separately: a slot past the persons has no sprite name, while one
    // past the versions counts as None and gets the bare id.
    const auto version = personIndex < static_cast<int32_t>(dialog.personVersions.size())
                             ? dialog.personVersions[static_cast<size_t>(personIndex)]
                             : Dialog::PersonVersion::None;
    switch (version) {
        case Dialog::PersonVersion::Normal:
            return person + "_normal";
        case Dialog::PersonVersion::Smile:
            return person + "_smile";
        case Dialog::PersonVersion::Surprise:
            return person + "_surprise";
        default:
            return person;
    }
}

// Replaces the completed ids instead of merging them; the dialog in progress is not touched.
void DialogManager::SetData(const DialogData& data) {
    completedDialogs = data.dialogs;
    extra_ = data.extra;
}

DialogData DialogManager::ConvertDialogToData() const {
    DialogData data;
    data.dialogs = completedDialogs;
    data.extra = extra_;
    return data;
}

}  // namespace game

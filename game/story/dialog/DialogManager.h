#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/content/records/DialogRecords.h"
#include "game/save/records/ProgressionRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class IWindow;

// The one dialog sequencer of the run. A caller creates a dialog, registers its
// continuation once for the next "DIALOG_COMPLETED_EVENT", shows the window and
// advances it with NextDialog on each tap. Completed ids reach the save.
class DialogManager final : public engine::Component {
public:
    // Lines of the current dialog, sorted by order.
    std::vector<Dialog> dialogs;
    int32_t currentDialog = 0;
    // Completed dialog ids in completion order; an id may repeat.
    std::vector<std::string> completedDialogs;
    std::string id;
    engine::Ref<IWindow> dialogWindow;
    bool hoScene = false;

    // Makes the dialog current and renders its first line; it neither shows the
    // window nor asks whether the dialog was completed before.
    void Create(const std::string& dialogId, IWindow* dialog, bool isHoScene);
    // The current dialog has lines and was not completed yet.
    bool HasDialogs() const;
    // Renders the current line into a DialogWindow or a NewDialogWindow; nothing
    // for any other window, no window or no lines.
    void ChangeContent();
    // The next line, or past the last one the completion: the id is appended and
    // the event dispatched (again on every further call).
    void NextDialog();
    // The first occurrence only, so a dialog stored twice still counts as completed.
    void RemoveCompletedDialog(const std::string& dialogId);

    // The portrait sprite of a slot (0-based): the person's id with "_normal",
    // "_smile" or "_surprise" by its version, the bare id otherwise.
    static std::string GetPersonSpriteName(const Dialog& dialog, int32_t personIndex);

    void SetData(const DialogData& data);
    DialogData ConvertDialogToData() const;

protected:
    void Awake() override;

private:
    // Keys of the loaded record this version does not know, written back.
    RawJson extra_;
};

}  // namespace game

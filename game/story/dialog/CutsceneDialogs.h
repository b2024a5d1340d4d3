#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/content/records/DialogRecords.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Text;
}

namespace game {

// The text-only dialog of the hand-scripted cutscenes: the line and the
// speaker's name as stored, no portraits; completion goes to a callback and
// nothing is saved.
class CutsceneDialogs final : public engine::Component {
public:
    engine::Ref<engine::Text> dialogText;
    engine::Ref<engine::Text> personNameText;
    std::vector<Dialog> dialogs;
    int32_t currentDialog = -1;
    std::function<void()> onDialogsCompleted;

    // Loads the dialog and shows its first line; a dialog without lines leaves
    // everything as it was and never calls back.
    void Create(const std::string& mapId, const std::string& dialogId,
                std::function<void()> dialogsCompleted);
    // The next line, or past the last one completed and the callback.
    void ShowNext();
    void ChangeContent();

    bool IsCompleted() const { return isCompleted; }
    void SetIsCompleted(bool completed) { isCompleted = completed; }

private:
    bool isCompleted = false;
};

}  // namespace game

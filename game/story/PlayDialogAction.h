#pragma once

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/content/records/DialogRecords.h"
#include "game/story/Action.h"
#include "game/story/DialogCharacter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game::Cutscene {

// Plays one of the location's dialogs line by line on the template's own
// panel: portraits and names per slot, the line's text, and a confirm button
// that advances. Dialogs play on a location's first run only.
class PlayDialogAction : public Action {
public:
    int32_t _dialogIndex = 0;
    std::vector<DialogCharacter> _characters;
    engine::Ref<engine::Text> _dialogText;
    engine::Ref<engine::Button> _confirmButton;
    // The lines still to show.
    std::vector<Dialog> _dialogs;

    void Break() override;
    void Execute() override;
    void ShowNextDialog();

    // The dialog id of entry `index` of the current location: from its story
    // part, its puzzle part, or empty. An index past the list is a content
    // error and counts as an empty dialog.
    static std::string DialogId(int32_t index, const std::string& step);

private:
    void ShowSlot(const DialogCharacter& slot, const Dialog& line, size_t index);

    engine::Subscription confirm_;
};

}  // namespace game::Cutscene

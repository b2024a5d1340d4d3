/*
 * Writes the localized text of _lockitId to the label; without a label or language manager the
 * text stays as it was and the action still finishes.
 */
#include "game/story/SetTextAction.h"

#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"

namespace game::Cutscene {

void SetTextAction::Execute() {
    if (engine::Text* label = _textField.Get()) {
        if (LanguageManager* language = GameManager::LanguageManager.Get()) {
            label->SetText(language->GetLockit(_lockitId));
        } else {
            GameManager::LogEmptySlot("LanguageManager", "GetLockit");
        }
    }
    Finish();
}

}  // namespace game::Cutscene

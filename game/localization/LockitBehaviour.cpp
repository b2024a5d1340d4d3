/*
 * Puts the text of one lockit id on the engine::Text label of the same game object, with its ASCII
 * letters in capitals when asked.
 */
#include "game/localization/LockitBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"

#include <algorithm>
#include <cctype>

namespace game {

void LockitBehaviour::Refresh() {
    auto* label = gameObject()->GetComponent<engine::Text>();
    LanguageManager* language = GameManager::LanguageManager.Get();
    // Without a label or a language manager the label keeps what it showed before.
    if (label == nullptr || language == nullptr) {
        return;
    }
    std::string text = language->GetLockit(lockitId);
    if (upperCase) {
        // Multi-byte letters are left to the label's own upper-case switch.
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
            return c < 0x80 ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
        });
        label->SetUpperCase(true);
    }
    label->SetText(std::move(text));
}

}  // namespace game

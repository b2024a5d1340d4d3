/*
 * Looks up the label's text by its id once at start; a label without an id keeps the text it has.
 */
#include "game/ui/components/LockitText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"

namespace game {

void LockitText::Start() {
    auto* text = gameObject()->GetComponent<engine::Text>();
    if (text == nullptr || lockitId.empty()) {
        return;
    }
    LanguageManager* language = GameManager::LanguageManager.Get();
    // Without a language manager the raw id is shown.
    text->SetText(language != nullptr ? language->GetLockit(lockitId) : lockitId);
}

}  // namespace game

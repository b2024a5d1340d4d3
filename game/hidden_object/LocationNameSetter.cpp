/*
 * Shows the current location's translated name on the Text beside it, found in Awake and filled in
 * Start, so a later change of location or language is not followed.
 */
#include "game/hidden_object/LocationNameSetter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"

namespace game {

void LocationNameSetter::Awake() {
    _text = engine::Ref<engine::Text>(gameObject()->GetComponent<engine::Text>());
}

void LocationNameSetter::Start() {
    engine::Text* text = _text.Get();
    if (text == nullptr) {
        return;
    }
    if (LanguageManager* language = GameManager::LanguageManager.Get()) {
        text->SetText(language->GetLockit(GameManager::LocationId));
    } else {
        // The raw id is shown instead, so the label still names the location.
        GameManager::LogEmptySlot("LanguageManager", "GetLockit");
        text->SetText(GameManager::LocationId);
    }
}

}  // namespace game

/*
 * Turns one entry of the credits into styled text on a label. BuildTemplate makes the row object
 * with its label and item component, and Create then fills it, choosing the text and font size by
 * the kind of line. Roles and names go through the language manager when there is one and fall
 * back to the raw value otherwise.
 */
#include "game/ui/settings/CreditsItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"
#include "game/ui/WindowLook.h"

#include <algorithm>
#include <cctype>

namespace game {
namespace {

// Works byte by byte. The lambda takes unsigned char because std::toupper is undefined for
// negative char values, which UTF-8 bytes can be.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

void CreditsItem::Awake() {
    myText = engine::Ref<engine::Text>(gameObject()->GetComponent<engine::Text>());
}

void CreditsItem::Create(CreditsItemType type, const std::string& value) {
    // Create may be called before Awake has run, so the label is looked up here on demand. An
    // object without a label is left untouched.
    if (!myText) {
        Awake();
    }
    engine::Text* text = myText.Get();
    if (text == nullptr) {
        return;
    }
    LanguageManager* language = GameManager::LanguageManager.Get();
    switch (type) {
        case CreditsItemType::Empty:
            text->SetText({});
            break;
        case CreditsItemType::Name:
            // A name can be a plain literal, so the table is asked first and the value is shown as
            // it stands when it has no entry.
            text->SetText(language != nullptr && language->HasLockit(value)
                              ? language->GetLockit(value)
                              : value);
            text->SetFontSize(NameFontSize);
            break;
        case CreditsItemType::Position: {
            const std::string role = language != nullptr ? language->GetLockit(value) : value;
            // The role is upper-cased before the tags go round it. The tags take effect because
            // BuildTemplate turns rich text on.
            text->SetText("<b>" + Upper(role) + "</b>");
            text->SetFontSize(PositionFontSize);
            break;
        }
        case CreditsItemType::None:
            break;
    }
}

engine::GameObject* CreditsItem::BuildTemplate(engine::Transform* parent) {
    engine::RectTransform* rt = engine::RectTransform::Create("CreditsItem", parent);
    rt->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rt->SetPivot({0.5f, 1.0f});
    rt->SetSizeDelta({0.0f, LineHeight});
    auto* text = rt->gameObject()->AddComponent<engine::Text>();
    text->SetColor(WindowLook::TEXT_COLOR);
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->SetRichText(true);
    text->raycastTarget = false;
    rt->gameObject()->AddComponent<CreditsItem>();
    return rt->gameObject();
}

}  // namespace game

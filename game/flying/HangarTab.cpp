/*
 * Shows a tab as on or off and reports clicks. SetContent turns the two flags into visible
 * objects; Awake, SetStateEnabled and a click that switches the tab on all redraw through it.
 */
#include "game/flying/HangarTab.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/map/MapServices.h"

namespace game {

namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.Get()) {
        g->SetActive(active);
    }
}

}  // namespace

void HangarTab::Awake() {
    SetContent();
}

void HangarTab::SetContent() {
    SetActive(activeTabObject, stateEnabled);
    SetActive(inactiveTabObject, !stateEnabled);
    const bool attention = isParticleVisible && !stateEnabled;
    // Stopped first, so a shown effect starts from its beginning.
    SetActive(particleObject, false);
    SetActive(particleObject, attention);
    SetActive(maskObject, attention);
}

void HangarTab::OnClick() {
    MapServices::PlaySound("button_click");
    stateEnabled = !stateEnabled;
    if (stateEnabled) {
        SetContent();
        // Raised after the redraw, so listeners find the tab already in its new look.
        // SetStateEnabled does not raise it, so a handler can set tabs without setting off another
        // click.
        OnClickEvent();
    }
}

void HangarTab::SetText(const std::string& text) {
    if (engine::Text* t = activeText.Get()) {
        t->SetText(text);
    }
    if (engine::Text* t = inactiveText.Get()) {
        t->SetText(text);
    }
}

void HangarTab::SetStateEnabled(bool enabled) {
    stateEnabled = enabled;
    SetContent();
}

}  // namespace game

/*
 * Counts found differences and rewrites the label after each change. Create sets the maximum,
 * clears the count and shows the slot, so it must come before UpdateText: with the initial maximum
 * of 0 the count could not rise.
 */
#include "game/hidden_object/HoFindDifferencesSlot.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hidden_object/HoSpecialItemSlot.h"

#include <algorithm>

namespace game {

void HoFindDifferencesSlot::Awake() {
    slotRectTransform = dynamic_cast<engine::RectTransform*>(transform());
}

void HoFindDifferencesSlot::HideNow() {
    gameObject()->SetActive(false);
}

void HoFindDifferencesSlot::Write() {
    if (engine::Text* label = slotText.Get()) {
        label->SetText(HoSpecialItemSlot::CountLabel(currentItems, maxItems));
    }
}

void HoFindDifferencesSlot::Create(int32_t max) {
    maxItems = max;
    currentItems = 0;
    Write();
    gameObject()->SetActive(true);
}

void HoFindDifferencesSlot::UpdateText() {
    // Capped: at 5 of 5 a further call leaves 5.
    currentItems = std::min(maxItems, currentItems + 1);
    Write();
}

engine::Vec3 HoFindDifferencesSlot::GetHudPosition() {
    if (slotRectTransform == nullptr) {
        return {};
    }
    const auto corners = slotRectTransform->GetWorldCorners();
    for (size_t i = 0; i < 4; ++i) {
        worldCorners[i] = {corners[i], 0.0f};
    }
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre.
    const engine::Vec3 centre = (worldCorners[0] + worldCorners[2]) * 0.5f;
    return {centre.x, centre.y, 0.0f};
}

}  // namespace game

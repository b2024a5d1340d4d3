/*
 * Adds a count label to the hint button and makes its press run a hint. The base class handles
 * start and stock events first, then the label is rewritten from the manager's current count.
 */
#include "game/hint/HoAdHintSlot.h"

#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

#include <fmt/format.h>

namespace game {

void HoAdHintSlot::Start() {
    HoHintSlot::Start();
    ShowCount();
}

void HoAdHintSlot::OnHintAdded(int32_t type) {
    HoHintSlot::OnHintAdded(type);
    ShowCount();
}

void HoAdHintSlot::ShowCount() {
    engine::Text* label = countLabel.Get();
    if (label == nullptr) {
        return;
    }
    const HintManager* hints = GameManager::HintManager.Get();
    // A kind without an entry reads as none left.
    const int32_t count = hints != nullptr ? std::max(0, hints->GetHintCount(hintType)) : 0;
    label->SetText(fmt::format("x{0}", count));
}

// Reached through the click subscription made in HoHintSlot::Start, since UseHint is virtual.
void HoAdHintSlot::UseHint() {
    HintManager* hints = GameManager::HintManager.Get();
    if (hints == nullptr) {
        GameManager::LogEmptySlot("HintManager", "UseHint");
        return;
    }
    if (hints->HasHint(hintType)) {
        hints->UseHint(hintType);
    }
}

}  // namespace game

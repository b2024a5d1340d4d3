/*
 * Writes a plain integer to a label again on each Update, so changing the counter needs no redraw
 * call, and shows or hides its group by alpha alone.
 */
#include "game/hidden_object/HoObjectCounter.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

void HoObjectCounter::Show() {
    if (engine::CanvasGroup* g = canvasGroup.Get()) {
        g->alpha = 1.0f;
    }
}

void HoObjectCounter::Hide() {
    if (engine::CanvasGroup* g = canvasGroup.Get()) {
        g->alpha = 0.0f;
    }
}

void HoObjectCounter::Update() {
    if (engine::Text* label = counterText.Get()) {
        label->SetText(std::to_string(counter));
    }
}

}  // namespace game

/*
 * Sets the canvas scaler's match factor once, at start, from the screen size at that moment.
 */
#include "game/ui/components/CanvasMatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "game/core/Helper.h"

namespace game {

float CanvasMatch::MatchFor(int screenWidth, int screenHeight) {
    // Tablets are decided first, so their width never reaches the limit below.
    if (Helper::IsTablet(false, screenWidth, screenHeight)) {
        return 0.0f;
    }
    // The limit is inclusive: 1920 gives 0 (width), 1921 gives 1 (height).
    return screenWidth <= WIDE_SCREEN_WIDTH ? 0.0f : 1.0f;
}

void CanvasMatch::Start() {
    auto* scaler = gameObject()->GetComponent<engine::CanvasScaler>();
    if (scaler == nullptr) {
        engine::Log::Warn("CanvasMatch on {}: no canvas scaler", gameObject()->name());
        return;
    }
    scaler->SetMatchWidthOrHeight(MatchFor(engine::Screen::width(), engine::Screen::height()));
}

}  // namespace game

#pragma once

#include "game/hint/HintManager.h"

#include <vector>

namespace engine {
class RectTransform;
}

namespace game {

class HintSwapper;

// The hint panel's buttons: per kind a column place holding the counted hint
// button ("SingleHintButton"), the refill-by-ad button ("SingleAdButton") and
// the refill-by-premium-currency button ("SinglePremiumButton"), watched by
// the kind's swapper. The single hint sits first, in the panel's corner,
// where the hint trail starts.
class HintHudTemplate {
public:
    static constexpr float BUTTON_SIZE = 120.0f;
    static constexpr float ROW_SPACING = 175.0f;
    // From the panel's centre, which sits in the item panel's right corner.
    static constexpr float COLUMN_X = -40.0f;
    static constexpr float FIRST_ROW_Y = 185.0f;

    // "Single", "Triple", "Magnet".
    static const char* KindName(HintManager::HintType type);

    // Builds the kinds' places inside the panel and returns their swappers,
    // in the order SINGLE, TRIPLE, MAGNET.
    static std::vector<HintSwapper*> Build(engine::RectTransform* panel);
};

}  // namespace game

/*
 * Hands the CurrencyPanel base the text component that valueText refers to.
 */
#include "game/ui/SpecialCurrencyPanel.h"

#include "engine/ui/Text.h"

namespace game {

engine::Text* SpecialCurrencyPanel::Label() const {
    return valueText.Get();
}

}  // namespace game

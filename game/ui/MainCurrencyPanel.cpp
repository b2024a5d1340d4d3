/*
 * Hands the CurrencyPanel base the text component that currencyValueText refers to.
 */
#include "game/ui/MainCurrencyPanel.h"

#include "engine/ui/Text.h"

namespace game {

engine::Text* MainCurrencyPanel::Label() const {
    return currencyValueText.Get();
}

}  // namespace game

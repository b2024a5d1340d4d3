#pragma once

#include "game/ui/CurrencyPanel.h"

namespace game {

// The coin counter of the top bar.
class MainCurrencyPanel final : public CurrencyPanel {
public:
    MainCurrencyPanel() : CurrencyPanel(Config::Resources::MAIN_CURRENCY) {}

    engine::Ref<engine::Text> currencyValueText;

protected:
    engine::Text* Label() const override;
};

}  // namespace game

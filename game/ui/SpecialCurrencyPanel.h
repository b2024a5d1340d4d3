#pragma once

#include "game/ui/CurrencyPanel.h"

namespace game {

// The crystal counter of the top bar.
class SpecialCurrencyPanel final : public CurrencyPanel {
public:
    SpecialCurrencyPanel() : CurrencyPanel(Config::Resources::SPECIAL_CURRENCY) {}

    engine::Ref<engine::Text> valueText;

protected:
    engine::Text* Label() const override;
};

}  // namespace game

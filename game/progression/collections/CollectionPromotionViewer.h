#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

#include <cstdint>

namespace engine {
class Text;
}  // namespace engine

namespace game {

// The promotion panel of the promoted collection's row: the discounted price
// of its missing units, the discount and the time left; its button pays.
class CollectionPromotionViewer final : public engine::Component {
public:
    static constexpr const char* BUY_BUTTON_NAME = "PromotionBuy";
    static constexpr int PRICE_FONT_SIZE = 42;
    static constexpr int MIN_FONT_SIZE = 24;

    // The price was paid.
    engine::Signal<> OnBuyCompleted;

    engine::Ref<engine::Text> _timeText;
    engine::Ref<engine::Text> _discountText;
    engine::Ref<engine::Text> _priceText;

    void UpdateView(int32_t price, float discount, int32_t time);
    void UpdateTime(int32_t seconds);
    // Pays the price, or opens the shop for the shortfall.
    void Buy();
    int32_t Price() const { return _price; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int32_t _price = 0;
    engine::Subscription tick_;
};

}  // namespace game

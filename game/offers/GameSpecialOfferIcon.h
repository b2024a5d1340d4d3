#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class SpecialOffer;

// The map's offer button: shown while an offer runs, counting down to the end
// of the one that ends first; it opens the offer window.
class GameSpecialOfferIcon final : public engine::Component {
public:
    static constexpr const char* SPECIAL_OFFER_ICON = "special_offer_icon";

    engine::Ref<engine::Text> _counterText;
    engine::Ref<engine::Image> _iconImage;

    void ShowSpecialOfferWindow();

    // The icon under the map overlay's panel.
    static GameSpecialOfferIcon* Build(engine::Transform* panel);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowSpecialOffer();
    void OnTimeTick(const std::string& id, int32_t seconds);

    engine::Subscription start_;
    engine::Subscription end_;
    engine::Subscription tick_;
};

}  // namespace game

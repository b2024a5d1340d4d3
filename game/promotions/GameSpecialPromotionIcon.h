#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

#include <string>

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The map's promotion button: counts down the running showing, hides when it
// ends, and opens the promotion window.
class GameSpecialPromotionIcon final : public engine::Component {
public:
    static constexpr const char* SPECIAL_PROMOTION_ICON = "special_promotion_icon";

    engine::Ref<engine::Text> _counterText;
    engine::Ref<engine::Image> _iconImage;

    // Visible with the seconds left while a promotion is current; otherwise as it was.
    void Show();
    void OnClick();

    // The icon, hidden, under the map overlay's panel.
    static GameSpecialPromotionIcon* Build(engine::Transform* panel);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnTimeTick(const std::string& id, int32_t seconds);
    void OnTimeEnd(const std::string& id);

    engine::Subscription tick_;
    engine::Subscription end_;
};

}  // namespace game

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/rewards/events/Effect.h"

#include <optional>
#include <string>

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The map's effect icon: counts down to the next finish of a running effect
// and hides when no effect has time left.
class GameEffectIcon final : public engine::Component {
public:
    static constexpr const char* GAME_EFFECT_ICON = "game_effect_icon";

    engine::Ref<engine::Text> _counterText;
    engine::Ref<engine::Image> _iconImage;

    void Create(const Effect& effect);
    // Visible only while the finish timer has time left.
    void Show();
    const std::optional<Effect>& effect() const { return _effect; }

    // The icon, hidden, in the map's left panel.
    static GameEffectIcon* Build(engine::Transform* panel);

protected:
    void Update() override;
    void OnDisable() override;

private:
    void OnTimeTick(const std::string& id, int32_t seconds);
    void OnTimeEnd(const std::string& id);
    static int32_t SecondsLeft();

    std::optional<Effect> _effect;
    engine::Subscription tick_;
    engine::Subscription end_;
};

}  // namespace game

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/core/Config.h"

#include <string>

namespace engine {
class Text;
}

namespace game {

// A currency counter of the top bar: shows the player's amount and counts up
// to the new amount when a change asks for the top-bar animation.
class CurrencyPanel : public engine::Component {
public:
    static constexpr float ANIMATION_TIME = 0.5f;
    static constexpr float ANIMATION_DELAY = 1.5f;

    Config::Resources Resource() const { return resource_; }

    void UpdateView();
    void OnResourceChanged(Config::Resources resource, const std::string& sectorId,
                           bool animateTopPanel);
    void UpdateViewWithAnimation(float time, float delay);
    void SetValueText(float value);
    void OnIconTap();
    void ShowMainShopWindow();

protected:
    explicit CurrencyPanel(Config::Resources resource) : resource_(resource) {}
    virtual engine::Text* Label() const = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Config::Resources resource_;
    engine::Subscription resourceChanged_;
};

}  // namespace game

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/core/Config.h"

#include <cstdint>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The energy counter of the hidden-object scene (on its HUD and in the
// summary): value, fill bar, refill countdown and the button to the energy
// window.
class HOEnergyPanel final : public engine::Component {
public:
    static constexpr int UNLIMITED_FONT_SIZE = 32;
    static constexpr int FONT_SIZE = 42;

    engine::Ref<engine::Text> energyValueText;
    engine::Ref<engine::Image> energyProgressBar;
    engine::Ref<engine::GameObject> replenishPanel;
    engine::Ref<engine::Text> timeValueText;
    engine::Ref<engine::Button> addButton;

    void UpdateView();
    void ShowEnergyWindow();
    void OnTimeTick(const std::string& id, int32_t seconds);
    void OnResourceChanged(Config::Resources resources, const std::string& sectorId,
                           bool animateTopPanel);
    // "{0:D2}:{1:D2}": whole minutes, then the remaining seconds.
    static std::string FormatTimeText(int32_t time);

    // The panel with its icon; the icon is where a replay's energy flies from.
    static HOEnergyPanel* BuildTemplate(engine::Transform* parent, engine::Image** icon = nullptr);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Subscription resourceChanged_;
    engine::Subscription timeTick_;
    engine::Subscription pernamentEnergy_;
    engine::Subscription infinityEnergy_;
    bool namedSubscribed_ = false;
};

}  // namespace game

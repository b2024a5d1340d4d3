#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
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
}  // namespace engine

namespace game {

// The energy counter of the top bar: value, fill bar, refill countdown and
// the button that opens the energy shop.
class EnergyPanel final : public engine::Component {
public:
    // The value's size in the bar's template; a countdown may draw it smaller.
    static constexpr int VALUE_FONT_SIZE = 30;
    static constexpr const char* ENERGY_REFILL_TIMER = "EnergyRefill";
    static constexpr const char* INFINITY_ENERGY_TIMER = "InfinityEnergyId";
    static constexpr const char* MAX_ENERGY_LIMIT_CHANGED = "MAX_ENERGY_LIMIT_CHANGED";
    static constexpr engine::Color SPECIAL_BAR_COLOR{0.0859375f, 1.0f, 0.0f, 1.0f};

    engine::Ref<engine::Text> energyValueText;
    engine::Ref<engine::Image> energyProgressBar;
    engine::Ref<engine::GameObject> replenishPanel;
    engine::Ref<engine::Text> timeValueText;
    engine::Ref<engine::Button> addButton;

    void UpdateView();
    void UpdateViewWithAnimation(float time, float delay);
    void CreateFakeView(int32_t energyValue);
    void FakeUpdateView(int32_t oldEnergy, int32_t newEnergy);
    void OnIconTap();
    void ShowEnergyWindow();

    // The maximum and timed infinite energy come from the energy manager (while
    // its slot is empty the map's base maximum, and no infinite energy); the
    // refill period is the current map's.
    static int32_t MaxEnergy();
    static int32_t RefillTime();
    static bool IsInfinityEnergy();
    static bool IsPernamentEnergy();
    static bool IsSpecial();
    // "mm:ss" of whole minutes and remaining seconds.
    static std::string FormatMinutesSeconds(int64_t seconds);

protected:
    void Awake() override;
    void Start() override { UpdateView(); }
    void OnDestroy() override;

private:
    void OnResourceChanged(Config::Resources resource, const std::string& sectorId,
                           bool animateTopPanel);
    void OnTimeTick(const std::string& id, int32_t seconds);
    void Draw(int32_t energy, bool fake);

    engine::Subscription resourceChanged_;
    engine::Subscription timeTick_;
    engine::Subscription pernamentEnergy_;
    engine::Subscription infinityEnergy_;
    bool namedSubscribed_ = false;
};

}  // namespace game

#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/shop/ui/EnergyVideoWindow.h"

#include <cstdint>

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

// Offers a fixed amount of extra energy, a few times a day, for a rewarded
// video or for crystals (as the map's settings say); shown after a play that
// left the player unable to afford a replay.
class AdEnergyForAdWindow final : public EnergyVideoWindow {
public:
    engine::Ref<engine::GameObject> debugAdPanel;
    engine::Ref<engine::GameObject> adSubCanvasPanel;
    engine::Ref<engine::GameObject> premiumSubCanvasPanel;
    engine::Ref<engine::Text> _premiumPriceText;
    engine::Ref<engine::Text> _energyForAdValueText;
    engine::Ref<engine::Text> _energyForPremiumValueText;
    engine::Ref<engine::Text> _adDescText;
    engine::Ref<engine::Text> _premiumDescText;
    bool _adMode = false;
    int32_t _premiumCost = 0;

    void Show() override;
    void Hide() override;
    void SpendCurrency();
    void OnRewardGranted() override;
    void OnRewardUnavailable() override;

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    void Fill();
    void GrantExtraEnergy();
    engine::Routine ShowPanel();

    engine::RoutineHandle panel_;
};

}  // namespace game

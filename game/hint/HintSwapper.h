#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/hint/HintManager.h"

#include <cstdint>

namespace engine {
class GameObject;
}

namespace game {

// One kind's place in the hint panel: the hint button while the kind has
// hints, else the refill button of the way the next refill is paid (a
// rewarded ad or premium currency).
class HintSwapper final : public engine::Component {
public:
    HintManager::HintType hintType = HintManager::HintType::NONE;
    engine::Ref<engine::GameObject> hintSlot;
    engine::Ref<engine::GameObject> adSlot;
    engine::Ref<engine::GameObject> premiumSlot;

    // True: refresh; false: hide all three.
    void SetVisibility(bool value);
    void Refresh();
    void HideAll();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Subscription hintAdded_;
};

}  // namespace game

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

// On the map's internal-shop button: shortly after the map starts, the
// button's red dot follows the flying-object attention rule.
class InternalShopPanel final : public engine::Component {
public:
    static constexpr double Delay = 1.5;

protected:
    void Start() override;

private:
    engine::Routine SetIconLater();
};

}  // namespace game

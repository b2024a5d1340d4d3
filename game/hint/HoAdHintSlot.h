#pragma once

#include "game/hint/HoHintSlot.h"

namespace engine {
class Text;
}

namespace game {

// The hint button with the kind's count ("x3") under it; a press runs a hint
// while the kind has one.
class HoAdHintSlot final : public HoHintSlot {
public:
    engine::Ref<engine::Text> countLabel;

    void UseHint() override;
    void OnHintAdded(int32_t type) override;

protected:
    void Start() override;

private:
    void ShowCount();
};

}  // namespace game

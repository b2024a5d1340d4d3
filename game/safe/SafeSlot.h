#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Config.h"

#include <cstdint>
#include <string>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class SafeController;
struct Safe;

// One row of the safe's window: a resource's icon, its stock against its cap,
// and a frame filled by that share.
class SafeSlot final : public engine::Component {
public:
    engine::Ref<engine::Text> resourceText;
    engine::Ref<engine::Image> resourceImage;
    engine::Ref<engine::Image> frameImage;

    void Show(const SafeController& safeController, Config::Resources resource, const Safe& safe,
              int32_t index);

    // "7 / 20" with a stock, "0/20" without one.
    static std::string SlotText(bool hasStock, int32_t stock, int32_t cap);
};

}  // namespace game

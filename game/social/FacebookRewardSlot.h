#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/Config.h"

#include <cstdint>

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// One reward cell of a connect window: the resource's icon and the amount.
class FacebookRewardSlot final : public engine::Component {
public:
    engine::Ref<engine::Image> resourceImage;
    engine::Ref<engine::Text> resourceValueText;

    void Create(Config::Resources type, int32_t value);
    void Hide();
    // Where the cell is on screen: the reward's icons fly from here.
    engine::Vec3 GetPosition() const;

    // A cell of the given size under `parent`, hidden.
    static FacebookRewardSlot* BuildTemplate(engine::Transform* parent, engine::Vec2 position,
                                             engine::Vec2 size);
};

}  // namespace game

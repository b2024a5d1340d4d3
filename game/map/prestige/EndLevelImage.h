#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The last picture of the building window's level strip: the next level's
// building, its label and the reward that level pays.
class EndLevelImage final : public engine::Component {
public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> valueText;
    engine::Ref<engine::Text> rewardValue;

    void Create(const std::string& img, int32_t value, int32_t reward);

    static EndLevelImage* Build(engine::Transform* parent);
};

}  // namespace game

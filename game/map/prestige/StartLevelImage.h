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

// The first picture of the building window's level strip: the building at a
// level and "Level N" under it.
class StartLevelImage final : public engine::Component {
public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> valueText;

    // `img` names a sprite of the building-upgrade list ("{sector}_{level}").
    void Create(const std::string& img, int32_t value);

    // "level_value" with the value, its first letter upper-cased.
    static std::string LevelText(int32_t value);
    // The building-upgrade sprite of that name; none when the list lacks it.
    static void SetPicture(engine::Image* image, const std::string& img);
    // A picture with its label under `parent`.
    static StartLevelImage* Build(engine::Transform* parent);
};

}  // namespace game

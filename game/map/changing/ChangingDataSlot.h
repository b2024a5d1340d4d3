#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Image;
class Transform;
}  // namespace engine

namespace game {

// One special object of a location in its row: the icon, framed once the
// player holds it.
class ChangingDataSlot final : public engine::Component {
public:
    static constexpr float Size = 72.0f;
    static constexpr float Pitch = 80.0f;

    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Image> fullFrameImage;

    void Create(const std::string& specialObjectId, const std::string& locationId);
    bool Held() const;

    // The icon's objects under `parent`.
    static ChangingDataSlot* BuildTemplate(engine::Transform* parent);
};

}  // namespace game

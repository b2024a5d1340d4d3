#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

namespace game {

// The pulsing books button of the sector windows, shown while building
// materials are missing; it points to the books that hold them.
class AddResourceBookButton final : public engine::Component {
public:
    static constexpr double GROW_TIME = 0.5;
    static constexpr double SHRINK_TIME = 1.0;

    // Passed to the window it opens.
    bool showBlend = true;
    engine::Vec3 startScale{1.0f, 1.0f, 1.0f};
    engine::Vec3 finishScale{1.1f, 1.1f, 1.0f};

    void SetVisibility(bool visible);
    void OnClick();

    static AddResourceBookButton* Build(engine::Transform* parent, engine::Vec2 position);

protected:
    void OnDestroy() override;

private:
    void Pulse();
};

}  // namespace game

#pragma once

#include "engine/core/Math.h"

#include <initializer_list>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The map tooltips the tour draws itself over the first sector, in the
// interface and not in the town, so they stay put while the tour explains
// them; and the switch of the town's own tooltip layer, which the tour hides
// meanwhile.
class FakeTooltips {
public:
    // Where the first sector's tooltips stand in the town's start view: the
    // steps place their overlays at (0.25 x the canvas width, -100) from here.
    static constexpr engine::Vec2 Anchor{0.25f, 0.82f};
    static constexpr engine::Vec2 RoundSize{150.0f, 170.0f};
    static constexpr engine::Vec2 WideSize{310.0f, 160.0f};
    // What a hole frames around each.
    static constexpr engine::Vec2 RoundHole{230.0f, 250.0f};
    static constexpr engine::Vec2 WideHole{420.0f, 240.0f};
    // The arrow points up at a tooltip from below it: above it, the top bar
    // would hide it on wide screens.
    static constexpr float ArrowGap = 70.0f;
    // Where the arrow's centre stands for a tooltip of `size` centred at `at`.
    static engine::Vec2 ArrowAt(engine::Vec2 at, engine::Vec2 size) {
        return {at.x, at.y - size.y * 0.5f - ArrowGap};
    }
    // The tour's arrow, turned to point up.
    static engine::GameObject* UpArrow(engine::Transform* parent, engine::Vec2 anchor);

    struct Upgrade {
        engine::GameObject* root = nullptr;
        engine::Image* background = nullptr;
        engine::GameObject* inProgress = nullptr;
        engine::GameObject* finished = nullptr;
        engine::Image* progressFill = nullptr;
        engine::Text* time = nullptr;
    };

    static void SetTooltipLayerVisible(bool visible);
    // Puts each object's centre at `at` from its anchor.
    static void PlaceWith(engine::Vec2 at, std::initializer_list<engine::GameObject*> objects);

    // The bubble of a sector that can be unlocked: the open lock on green.
    static engine::GameObject* UnlockReady(engine::Transform* parent, engine::Vec2 anchor);
    // The green bubble of an upgrade that can start: a hammer and an arrow.
    static engine::GameObject* UpgradeReady(engine::Transform* parent, engine::Vec2 anchor);
    // The wide bubble of a running upgrade: the time over its bar; its
    // finished look shows the crown and "collect".
    static Upgrade RunningUpgrade(engine::Transform* parent, engine::Vec2 anchor);
    // A clear button over a drawn tooltip, hidden.
    static engine::Button* Copy(engine::Transform* parent, const std::string& name,
                                engine::Vec2 anchor, engine::Vec2 size);
};

}  // namespace game

#pragma once

#include "engine/core/Math.h"

namespace engine {
class Component;
class GameObject;
class Image;
class RectTransform;
class Spotlight;
class Transform;
}  // namespace engine

namespace game {

class TutorialPopup;

// What the one-time tours of the feature windows share beyond the step
// pattern: where their overlays go, their placeholder dims and their popups.
class TourParts {
public:
    static void Show(engine::GameObject* go, bool shown);
    static void Show(engine::Component* c, bool shown);
    // The overlay's hole frames `target` (fractions `hole`), centred on it.
    static void FrameOn(engine::Spotlight* overlay, const engine::RectTransform* target,
                        engine::Vec2 hole);
    // The placeholder dim fades from clear to the dark fill alpha over 0.5 s.
    static void FadeInDim(engine::Image* dim);
    // A tour's popup: a feature tour has no skip-the-rest control.
    static TutorialPopup* Popup(engine::Transform* root, const char* name, engine::Vec2 anchor,
                                engine::Vec2 position, engine::Vec2 size = {1100.0f, 300.0f});
    // A clear layer under the overlays over the whole window: a tap in a
    // hole goes on with the tour instead of reaching the window below.
    static engine::Image* HoleCatcher(engine::Transform* root);
};

}  // namespace game

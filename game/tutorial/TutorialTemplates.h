#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Spotlight;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The parts every tutorial step's template is made of: the step's root, the
// spotlight overlays, arrows, placeholder dims and target copies.
class TutorialTemplates {
public:
    // The smallest overlay side: its ellipse reaches past every screen corner
    // wherever its hole sits on screen.
    static constexpr float MIN_OVERLAY_SIDE = 4800.0f;
    static constexpr engine::Color OVERLAY_COLOR{0.05f, 0.04f, 0.10f, 1.0f};

    static engine::SpritePtr Sprite(const std::string& name);
    // Centre at `position` from `anchor`.
    static void Centre(engine::RectTransform* rt, engine::Vec2 anchor, engine::Vec2 position,
                       engine::Vec2 size);
    // An image centred at `position` from `anchor`.
    static engine::Image* Picture(engine::Transform* parent, const std::string& name,
                                  const std::string& sprite, engine::Vec2 anchor,
                                  engine::Vec2 position, engine::Vec2 size);
    static engine::Text* Label(engine::Transform* parent, const std::string& name,
                               engine::Vec2 size, int fontSize, const std::string& lockit);
    // A blue button with a localized label.
    static engine::Button* SmallButton(engine::Transform* parent, const std::string& name,
                                       const std::string& lockit, engine::Vec2 anchor,
                                       engine::Vec2 position, engine::Vec2 size);
    // A step's root: stretched over the parent. The caller adds the controller
    // and leaves it inactive.
    static engine::RectTransform* StepRoot(engine::Transform* parent, const std::string& name);
    // A hidden overlay centred at `position` from `anchor`, sized so that its
    // hole of `holeFraction` frames a target of `holeSize`.
    static engine::Spotlight* Overlay(engine::Transform* parent, const std::string& name,
                                      engine::Vec2 anchor, engine::Vec2 position,
                                      engine::Vec2 holeFraction, engine::Vec2 holeSize);
    // A hidden overlay over the whole screen, for the parts without a hole.
    static engine::Spotlight* FullOverlay(engine::Transform* parent, const std::string& name);
    // A hidden arrow pointing down at `position`, turned by `degrees`, bobbing.
    static engine::GameObject* Arrow(engine::Transform* parent, const std::string& name,
                                     engine::Vec2 anchor, engine::Vec2 position,
                                     float degrees = 0.0f);
    // A hidden plain dark image over the whole parent that takes taps.
    static engine::Image* Dim(engine::Transform* parent, const std::string& name);
    // A hidden button that stands for a real control, with its face and label.
    static engine::Button* Copy(engine::Transform* parent, const std::string& name,
                                const std::string& face, engine::Vec2 anchor, engine::Vec2 position,
                                engine::Vec2 size);

    // Taps on a button reach fn while its owner lives.
    template <typename T>
    static void Bind(engine::Button* button, T* owner, void (T::*fn)()) {
        engine::Ref<T> ref(owner);
        BindFn(button, [ref, fn] {
            if (T* o = ref.Get()) {
                (o->*fn)();
            }
        });
    }
    static void BindFn(engine::Button* button, std::function<void()> fn);
};

}  // namespace game

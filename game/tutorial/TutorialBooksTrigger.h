/*
 * Pairs three popups with three overlays and steps through them by a single counter, with the
 * parts held as references that BuildTemplate fills in.
 */
#pragma once

#include "engine/core/Object.h"
#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace engine {
class Image;
class RectTransform;
class Spotlight;
class Transform;
}  // namespace engine

namespace game {

class LootBoxWindow;
class TutorialPopup;

// The books window's one-time tour: three texts to read, each over a dark
// overlay whose hole shows what it speaks of.
class TutorialBooksTrigger final : public TutorialStepController {
public:
    // Width and height of the hole as fractions of the overlay. Smaller values make a larger
    // overlay: 0.03 and 0.05 give 1.5 / 0.03 = 50 times the target's width and 1.5 / 0.05 = 30
    // times its height.
    static constexpr engine::Vec2 Hole{0.03f, 0.05f};
    static constexpr engine::Vec2 Hole2{0.02f, 0.01f};
    static constexpr engine::Vec2 Hole3{0.02f, 0.01f};

    engine::Ref<TutorialPopup> popup;
    engine::Ref<engine::Spotlight> circleBlend;
    engine::Ref<TutorialPopup> popup2;
    engine::Ref<engine::Spotlight> circleBlend2;
    engine::Ref<TutorialPopup> popup3;
    engine::Ref<engine::Spotlight> circleBlend3;
    // 0 before the start, 1 to 3 for the text on show, 4 once the last one was tapped.
    int currentStep = 0;

    TutorialBooksTrigger() { fitsParent = true; }

    static std::string GetIdStatic() { return "bookstrigger"; }
    std::string GetId() const override { return GetIdStatic(); }

    void StartStep() override;
    void OnCircleBlendClicked();

    static TutorialBooksTrigger* BuildTemplate(engine::Transform* windowRoot);

private:
    LootBoxWindow* Window() const;
    // Shows one text with its overlay; `target` may be null.
    void Part(TutorialPopup* shown, engine::Spotlight* overlay, const char* key,
              const engine::RectTransform* target, engine::Vec2 hole);
};

}  // namespace game

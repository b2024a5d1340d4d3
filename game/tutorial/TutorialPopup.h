#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>
#include <string_view>

namespace engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The guide's speech bubble of a tutorial step: the guide's portrait, a text,
// a next arrow for the parts the player only reads, and the skip control. Its
// own object stretches over the step and carries an image that can dim the
// screen behind the bubble.
class TutorialPopup final : public engine::Component {
public:
    static constexpr std::string_view PlayerImage = "PlayerImage";
    static constexpr int DescriptionFontSize = 45;
    static constexpr float BackgroundAlpha = 83.0f / 255.0f;

    engine::Ref<engine::Text> descText;
    engine::Ref<engine::Image> nextImage;
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Button> skipButton;
    engine::Ref<engine::RectTransform> bubble;

    // Fades the popup in; with animateBackground the dim behind it follows.
    void Show(bool animateBackground);
    void Hide();
    void SetDescription(std::string_view key);
    void SetNextVisibility(bool visible);
    void AnimateBackground();
    void ChangeAlpha(float alpha);
    void ChangeBackgroundColorAlpha(float alpha);
    void ChangeBackgroundColor(engine::Color color);
    // Puts the bubble's centre at `position` from `anchor`.
    void MoveBubble(engine::Vec2 anchor, engine::Vec2 position);
    // The portrait holds still: no animation, the still sprite.
    void SetStaticZoveImage();

    // A hidden popup under parent with its bubble placed at `position` from
    // `anchor`; the bubble is `size` large.
    static TutorialPopup* BuildTemplate(engine::Transform* parent, const std::string& name,
                                        engine::Vec2 anchor, engine::Vec2 position,
                                        engine::Vec2 size = {1100.0f, 330.0f});

protected:
    void Awake() override;

private:
    engine::CanvasGroup* Group();
};

}  // namespace game

#pragma once

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class HoObjectCounter;
class HoPanel;
class HoTimer;
class HOMistakeScreen;
class ReelCombo;

// The hidden-object scene's interface parts, laid out at the reference
// 1920x1080: the item panel along the bottom, the combo reel at the top left,
// the timer at the top, the remaining-item counter at the top right, the
// multiplier badge, the pause button at the top right, the hint panel at the
// bottom right and the mistake screen.
class HoHudTemplate {
public:
    static constexpr float PANEL_HEIGHT = 170.0f;

    static HoPanel* BuildPanel(engine::Transform* hud);
    static ReelCombo* BuildReel(engine::Transform* hud);
    static HoTimer* BuildTimer(engine::Transform* hud);
    static HoObjectCounter* BuildCounter(engine::Transform* hud);
    static engine::GameObject* BuildMultiplierBadge(engine::Transform* hud);
    // The pause button at the top right.
    static engine::Button* BuildPauseButton(engine::Transform* hud);
    // The place of the hint buttons at the bottom right, with its fade group;
    // its first child is the main hint button's rectangle.
    static engine::RectTransform* BuildHintPanel(engine::Transform* hud);
    static HOMistakeScreen* BuildMistakeScreen(engine::Transform* windows);
};

}  // namespace game

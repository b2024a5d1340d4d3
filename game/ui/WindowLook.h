#pragma once

#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The one look every window shares: a full-screen root holding a panel with a
// title, a close button and primary and secondary buttons.
class WindowLook {
public:
    static constexpr engine::Vec2 PANEL_SIZE{1100.0f, 680.0f};
    static constexpr engine::Vec2 BUTTON_SIZE{340.0f, 110.0f};
    static constexpr engine::Color PANEL_COLOR{0.98f, 0.93f, 0.82f, 1.0f};
    static constexpr engine::Color TITLE_BAR_COLOR{0.55f, 0.32f, 0.18f, 1.0f};
    static constexpr engine::Color TEXT_COLOR{0.25f, 0.16f, 0.10f, 1.0f};
    static constexpr engine::Color PRIMARY_COLOR{0.30f, 0.62f, 0.25f, 1.0f};
    static constexpr engine::Color SECONDARY_COLOR{0.72f, 0.45f, 0.22f, 1.0f};
    static constexpr engine::Color CLOSE_COLOR{0.80f, 0.25f, 0.20f, 1.0f};

    struct Parts {
        engine::GameObject* root = nullptr;
        engine::RectTransform* panel = nullptr;
        engine::Text* title = nullptr;
        engine::Button* close = nullptr;
    };

    // The root stretches over the parent; the title shows `titleLockit` when given.
    static Parts Frame(engine::Transform* parent, std::string name, std::string_view titleLockit,
                       bool closeButton, engine::Vec2 panelSize = PANEL_SIZE);
    // Positions are from the panel's centre.
    static engine::Text* Label(engine::Transform* parent, std::string name, engine::Vec2 position,
                               engine::Vec2 size, int fontSize, std::string_view lockitId = {});
    static engine::Button* PrimaryButton(engine::Transform* parent, std::string name,
                                         std::string_view lockitId, engine::Vec2 position);
    static engine::Button* SecondaryButton(engine::Transform* parent, std::string name,
                                           std::string_view lockitId, engine::Vec2 position);
    // The red cross that closes a window.
    static engine::Button* CloseButton(engine::Transform* parent, std::string name,
                                       engine::Vec2 position);
    static engine::Image* Box(engine::Transform* parent, std::string name, engine::Vec2 position,
                              engine::Vec2 size, engine::Color color);

private:
    static engine::Button* MakeButton(engine::Transform* parent, std::string name,
                                      std::string_view lockitId, engine::Vec2 position,
                                      engine::Color color);
};

}  // namespace game

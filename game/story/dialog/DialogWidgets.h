#pragma once

#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

// What both dialog templates are built from. Positions are offsets from an
// anchor point of the parent that is also the widget's pivot.
class DialogWidgets {
public:
    static constexpr engine::Vec2 BOTTOM_LEFT{0.0f, 0.0f};
    static constexpr engine::Vec2 BOTTOM{0.5f, 0.0f};
    static constexpr engine::Vec2 BOTTOM_RIGHT{1.0f, 0.0f};
    static constexpr engine::Vec2 CENTER{0.5f, 0.5f};
    static constexpr engine::Vec2 CLOUD_SIZE{340.0f, 140.0f};
    // Both windows' advance button.
    static constexpr std::string_view NEXT_BUTTON_NAME = "DialogNextButton";

    // A portrait standing on its bottom edge; hidden until a line fills it.
    static engine::Image* Portrait(engine::Transform* parent, std::string name, engine::Vec2 anchor,
                                   engine::Vec2 position, engine::Vec2 size);
    // A speech cloud with the speaker's name inside; hidden until its slot speaks.
    static engine::Image* Cloud(engine::Transform* parent, std::string name, engine::Vec2 anchor,
                                engine::Vec2 position, engine::Text** nameLabel);
    // The framed text box along the bottom, with the line's text and the advance
    // button "DialogNextButton" at its right end.
    static engine::RectTransform* TextPanel(engine::Transform* parent, engine::Vec2 size,
                                            engine::Text** text, engine::Button** next);
    // The picture of a hidden-object item; hidden until a line names one.
    static engine::Image* ItemPicture(engine::Transform* parent, engine::Vec2 anchor,
                                      engine::Vec2 position, engine::Vec2 size);

private:
    static engine::Image* Box(engine::Transform* parent, std::string name, engine::Vec2 anchor,
                              engine::Vec2 position, engine::Vec2 size);
    // Built-in art by list and name, sliced by its borders when `sliced`; the
    // plain colour stays where the art is missing.
    static void Dress(engine::Image* image, int loaderType, std::string_view sprite, bool sliced);
};

}  // namespace game

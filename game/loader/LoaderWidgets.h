#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The bar, labels and buttons the loading screens share.
class LoaderWidgets {
public:
    struct Bar {
        engine::RectTransform* group = nullptr;
        engine::Image* fill = nullptr;
        engine::Text* label = nullptr;
    };

    static engine::RectTransform* FullScreen(engine::Transform* parent, std::string name);
    // A horizontal filled bar with its percent label, centred `y` above the bottom.
    static Bar ProgressBar(engine::Transform* parent, float y);
    static engine::Text* Label(engine::Transform* parent, std::string name, engine::Vec2 position,
                               engine::Vec2 size, int fontSize, std::string text);
    static engine::Button* TextButton(engine::Transform* parent, std::string name,
                                      std::string label, engine::Vec2 position, engine::Vec2 size,
                                      engine::Color color);
};

}  // namespace game

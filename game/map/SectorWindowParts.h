#pragma once

#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"
#include "game/content/ResourceLoader.h"

#include <string>

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The building blocks of the sector windows' templates: pictures from the
// shipped sprite lists, labels, and the buttons with a caption or a price.
// Positions are from the parent's centre, in reference pixels.
class SectorWindowParts {
public:
    static constexpr engine::Color TEXT_COLOR{0.25f, 0.16f, 0.10f, 1.0f};
    static constexpr engine::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};

    static engine::RectTransform* Rect(const std::string& name, engine::Transform* parent,
                                       engine::Vec2 position, engine::Vec2 size);
    // The plain colour stays where the sprite is missing.
    static engine::Image* Picture(const std::string& name, engine::Transform* parent,
                                  engine::Vec2 position, engine::Vec2 size,
                                  ResourceLoader::LoaderType type, const std::string& sprite,
                                  engine::Color fallback = WHITE, bool sliced = false);
    static engine::Text* Label(const std::string& name, engine::Transform* parent,
                               engine::Vec2 position, engine::Vec2 size, int fontSize,
                               engine::Color color = TEXT_COLOR, const char* lockitId = nullptr,
                               engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
    // A button with a white caption.
    static engine::Button* CaptionButton(const std::string& name, engine::Transform* parent,
                                         engine::Vec2 position, engine::Vec2 size,
                                         const char* sprite, const char* lockitId);
    // A button with a caption, a premium-currency gem and its price label.
    static engine::Button* PriceButton(const std::string& name, engine::Transform* parent,
                                       engine::Vec2 position, engine::Vec2 size, const char* sprite,
                                       const char* lockitId, engine::Text** price);
    // A full-window holder for a tutorial step's controller, off until the step runs.
    static engine::GameObject* StepHolder(const std::string& name, engine::Transform* parent);
};

}  // namespace game

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Config.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// One material line of the sector row: the icon and what the purchase takes.
class SectorResourceSlot final : public engine::Component {
public:
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::Text> _valueText;

    void Create(Config::Resources resource, int32_t value);
    void Show();
    void Hide();
};

}  // namespace game

#pragma once

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/story/Action.h"

namespace game::Cutscene {

// Puts a sprite on a UI image and completes at once.
class SetSpriteAction : public Action {
public:
    engine::Ref<engine::Image> _image;
    engine::SpritePtr _sprite;

    void Execute() override;
};

}  // namespace game::Cutscene

/*
 * Swaps the image's sprite and finishes, even when the image is missing.
 */
#include "game/story/SetSpriteAction.h"

namespace game::Cutscene {

void SetSpriteAction::Execute() {
    if (engine::Image* image = _image.Get()) {
        image->SetSprite(_sprite);
    }
    Finish();
}

}  // namespace game::Cutscene

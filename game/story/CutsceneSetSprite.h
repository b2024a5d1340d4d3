#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Image;
class SpriteRenderer;
}  // namespace engine

namespace game::Cutscene {

class CutsceneLoader;

// Puts a sprite of the current location's atlas on its own sprite renderer
// and UI image (either may be absent) when it is created.
class CutsceneSetSprite : public engine::Component {
public:
    // Shared by every instance; found among the loaded objects when unset.
    static inline engine::Ref<CutsceneLoader> Loader;

    std::string SpriteName;
    engine::Ref<engine::SpriteRenderer> mySpriteRenderer;
    engine::Ref<engine::Image> myImage;

    void SetSprite();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game::Cutscene

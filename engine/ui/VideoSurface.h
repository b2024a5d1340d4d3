#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {

class Image;
class Texture;
class VideoPlayer;

// Shows a video player's frames in an Image of the same object: the image is
// on while the player has a picture to show, and keeps the clip's aspect.
class VideoSurface : public Component {
public:
    Ref<VideoPlayer> player;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    Ref<Image> image_;
    const Texture* boundTexture_ = nullptr;
    int boundWidth_ = 0;
    int boundHeight_ = 0;
};

}  // namespace engine

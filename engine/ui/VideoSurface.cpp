/*
 * Copies a video player's current texture into an Image on the same object, checking once per
 * LateUpdate. Awake finds or creates the image and hides it; LateUpdate shows it once there is a
 * non-empty texture and the player is playing or prepared. The sprite is rebuilt only when the
 * texture or its size differs from the last one bound.
 */
#include "engine/ui/VideoSurface.h"

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoPlayer.h"

#include <memory>

namespace engine {

void VideoSurface::Awake() {
    Image* image = gameObject()->GetComponent<Image>();
    if (image == nullptr) {
        image = gameObject()->AddComponent<Image>();
    }
    image->preserveAspect = true;
    image->SetEnabled(false);
    image_ = image;
}

void VideoSurface::LateUpdate() {
    Image* image = image_.Get();
    if (image == nullptr) {
        return;
    }
    VideoPlayer* video = player.Get();
    const TexturePtr* texture = video != nullptr ? &video->texture() : nullptr;
    bool showing = texture != nullptr && *texture != nullptr && (*texture)->width() > 0 &&
                   (video->isPlaying() || video->isPrepared());
    if (!showing) {
        image->SetEnabled(false);
        return;
    }
    const TexturePtr& tex = *texture;
    // A new texture or a new clip size needs a new sprite; new pixels of the same one do not.
    if (tex.get() != boundTexture_ || tex->width() != boundWidth_ ||
        tex->height() != boundHeight_) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = tex->name();
        sprite->texture = tex;
        // The rect spans the full texture, so one kept from an earlier size would no longer cover
        // the picture.
        sprite->rect =
            Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height()));
        image->SetSprite(sprite);
        image->SetColor(Color::White());
        // Kept for comparison and never dereferenced; the sprite is what refers to the texture.
        boundTexture_ = tex.get();
        boundWidth_ = tex->width();
        boundHeight_ = tex->height();
    }
    image->SetEnabled(true);
}

}  // namespace engine

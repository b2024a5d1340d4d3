/*
 * Keeps textures drawable after their owners let them go. Each keep records the revision of what
 * it holds and links itself into one global list; a texture on its way out walks that list through
 * Destroying, and a keep that holds it takes a copy for Resolve to return.
 */
#include "engine/render/TextureKeep.h"

#include "engine/render/Texture.h"

namespace engine {

namespace {

TextureKeep* gFirst = nullptr;

}  // namespace

TextureKeep::TextureKeep() : next_(gFirst) {
    gFirst = this;
}

TextureKeep::~TextureKeep() {
    // Unlinking comes before held_ is destroyed, so the end of a copy no longer finds this keep.
    for (TextureKeep** at = &gFirst; *at != nullptr; at = &(*at)->next_) {
        if (*at == this) {
            *at = next_;
            break;
        }
    }
}

void TextureKeep::Hold(const Texture* texture) {
    if (texture != nullptr && held_.find(texture) == held_.end()) {
        held_[texture].revision = texture->revision();
    }
}

void TextureKeep::Release() {
    held_.clear();
}

const Texture* TextureKeep::Resolve(const Texture* texture) const {
    auto it = held_.find(texture);
    return it != held_.end() && it->second.copy ? it->second.copy.get() : texture;
}

bool TextureKeep::Unchanged() const {
    for (const auto& [texture, held] : held_) {
        if (held.copy ? held.changed : texture->revision() != held.revision) {
            return false;
        }
    }
    return true;
}

void TextureKeep::Destroying(const Texture& texture) {
    for (TextureKeep* keep = gFirst; keep != nullptr; keep = keep->next_) {
        auto it = keep->held_.find(&texture);
        if (it == keep->held_.end() || it->second.copy) {
            continue;
        }
        // Judged now, because Unchanged can no longer ask the texture once it is gone.
        it->second.changed = texture.revision() != it->second.revision;
        it->second.copy = std::make_unique<Texture>(texture.name(), texture.width(),
                                                    texture.height(), texture.pixels());
    }
}

}  // namespace engine

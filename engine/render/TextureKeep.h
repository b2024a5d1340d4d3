#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

class Texture;

// The textures of a frame kept to be drawn later, held past their owners: a
// held texture that is destroyed leaves a copy of its pixels behind, and the
// frame draws the copy.
class TextureKeep {
public:
    TextureKeep();
    ~TextureKeep();
    TextureKeep(const TextureKeep&) = delete;
    TextureKeep& operator=(const TextureKeep&) = delete;

    void Hold(const Texture* texture);
    void Release();
    // The texture to draw in place of a held one: itself, or its copy.
    const Texture* Resolve(const Texture* texture) const;
    // No held texture changed its pixels since it was held.
    bool Unchanged() const;

    // Called by every texture as it goes.
    static void Destroying(const Texture& texture);

private:
    struct Held {
        uint64_t revision = 0;
        bool changed = false;
        std::unique_ptr<Texture> copy;
    };
    std::unordered_map<const Texture*, Held> held_;
    // All keeps, linked so that textures going at exit find no freed list.
    TextureKeep* next_ = nullptr;
};

}  // namespace engine

#pragma once

#include "engine/core/Signal.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class SpriteAtlas;
}

namespace game {

// Sprites whose atlas arrives with a bundle ask for it by tag here; the asset
// manager answers when the scene is set up. Stands in for an engine-side hook.
class AtlasRequests {
public:
    using Callback = std::function<void(const std::shared_ptr<engine::SpriteAtlas>&)>;

    static engine::Signal<const std::string&, const Callback&>& Requested();
    static void Request(const std::string& tag, Callback callback);
};

}  // namespace game

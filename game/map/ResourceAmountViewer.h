#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Config.h"

#include <cstdint>

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The icon and amount of one resource, on a slot background.
class ResourceAmountViewer final : public engine::Component {
public:
    static constexpr float MainIconScale = 1.3f;

    engine::Ref<engine::Image> _resourceImage;
    // May be absent.
    engine::Ref<engine::Text> _resourceAmountText;
    engine::Ref<engine::Image> _collectedImage;
    bool _updateBackground = true;
    // The image on the viewer's own object when not set.
    engine::Ref<engine::Image> _backgroundImage;

    void UpdateView(Config::Resources resource, int32_t amount, bool main);
    Config::Resources Resource() const { return _resource; }
    void SetResource(Config::Resources resource);
    int32_t Amount() const { return _amount; }
    void SetAmount(int32_t amount);
    void UpdateImage();
    void UpdateAmount();
    // The icon is drawn grey.
    void Grayout();
    void MarkAsCollected();

    // A viewer of the given size under `parent`, with its icon and amount label.
    static ResourceAmountViewer* Create(engine::Transform* parent, float size);

private:
    Config::Resources _resource = Config::Resources::NONE;
    int32_t _amount = 0;
    bool main_ = false;
};

}  // namespace game

#pragma once

#include "engine/core/Object.h"
#include "game/core/Config.h"
#include "game/ui/BaseWindow.h"

#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// What a resource of the top bar is for.
class TopPanelInfoWindow final : public BaseWindow {
public:
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> descText;

    void SetResource(Config::Resources resource);
    void Show() override;
    void Hide() override;
    void Close() override;

    // The description lockit of a resource; empty for the ones without one.
    static std::string DescriptionLockit(Config::Resources resource);
    static engine::GameObject* BuildTemplate(engine::Transform* parent);
};

}  // namespace game

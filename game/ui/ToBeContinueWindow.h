#pragma once

#include "engine/core/Object.h"
#include "game/ui/BaseWindow.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

// Tells the player that the story continues later.
class ToBeContinueWindow final : public BaseWindow {
public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> toBeContinuDescription;
    engine::Ref<engine::Button> facebookButton;
    engine::Ref<engine::GameObject> subCanvasPanel;

    void Show() override;
    void Hide() override;
    void Close() override;
    void GotoFacebookPage();
    void FaceBookClick();

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

    // The social network's app link of a page, and its web address.
    static std::string AppLink(const std::string& page);
    static std::string WebAddress(const std::string& page);

private:
    engine::Routine ShowSubCanvas();
    static void OpenSocialPage();
};

}  // namespace game

#pragma once

#include "engine/core/Object.h"
#include "game/ui/BaseWindow.h"

#include <functional>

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
    // Opens the game's social page; unset: only logged.
    static inline std::function<void()> openSocialPage;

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

private:
    engine::Routine ShowSubCanvas();
    static void OpenSocialPage();
};

}  // namespace game

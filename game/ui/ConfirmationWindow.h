#pragma once

#include "engine/core/Object.h"
#include "game/ui/BaseWindow.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
class Button;
class Text;
class Transform;
}  // namespace engine

namespace game {

// A yes/no question with localized texts and a callback for yes.
class ConfirmationWindow final : public BaseWindow {
public:
    engine::Ref<engine::Text> _titleText;
    engine::Ref<engine::Text> _descriptionText;
    engine::Ref<engine::Text> _confirmText;
    engine::Ref<engine::Text> _cancelText;
    engine::Ref<engine::Button> _confirmButton;
    engine::Ref<engine::Button> _cancelButton;

    void Create(std::function<void()> confirmCallback, const std::string& titleLockit,
                const std::string& descriptionLockit, const std::string& confirmLockit,
                const std::string& cancelLockit);
    // A notice with one button, which closes it.
    void CreateNotice(const std::string& titleLockit, const std::string& descriptionLockit,
                      const std::string& okLockit);
    // Yes: runs the callback; the window does not close itself.
    void OnConfirm();
    void Show() override;
    void Hide() override;
    // No.
    void Close() override;

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    std::function<void()> _confirmCallback;
};

}  // namespace game

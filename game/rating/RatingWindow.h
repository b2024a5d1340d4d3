#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/ui/BaseWindow.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace game {

// Asks for a rating of one to five stars at star milestones. Above the
// content's threshold the player goes to the store page and is never asked
// again; otherwise the feedback form opens and the prompt comes back.
class RatingWindow final : public BaseWindow {
public:
    // How an unchosen star looks.
    struct StarLook {
        float grayscale = 1.0f;
        engine::Color color{0.80f, 0.80f, 0.80f, 1.0f};
    };

    engine::Ref<engine::GameObject> _subCanvasPanel;
    engine::Ref<engine::Button> _okButton;
    StarLook _greyMaterial;
    std::vector<engine::Ref<engine::Image>> _starsImages;

    int32_t Star() const { return _star; }
    // Bound to the star images, 1 to 5 from the left.
    void OnStarClicked(int32_t star);
    // Bound to the confirm button.
    void OnOK();

    void Show() override;
    void Hide() override;
    void Close() override;

    // Only web pages are opened from content: http and https.
    static bool IsWebAddress(std::string_view url);

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

protected:
    void Start() override;

private:
    engine::Routine ActivatePanelAtEndOfFrame();
    void ShowOkButton();

    int32_t _star = 0;
};

}  // namespace game

// The rating prompt's template: a question, five star buttons in a row and
// the confirm button, which waits hidden until the window first shows.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/map/SectorWindowParts.h"
#include "game/rating/RatingWindow.h"
#include "game/ui/WindowLook.h"

#include <string>

namespace game {

// Assembles the prompt's object tree and connects its buttons to the window component. Star clicks
// go to OnStarClicked, the confirm button to OnOK and the frame's close button to Close, each
// through a checked reference, so a click after the window is gone does nothing. The panel and the
// confirm button are left inactive here; the component's Show and Start switch them on.
engine::GameObject* RatingWindow::BuildTemplate(engine::Transform* parent) {
    using P = SectorWindowParts;
    engine::AwakeBatch batch;
    WindowLook::Parts parts =
        WindowLook::Frame(parent, "RatingWindow", "rating_title", true, {1100.0f, 660.0f});
    auto* window = parts.root->AddComponent<RatingWindow>();
    engine::Transform* panel = parts.panel;
    WindowLook::Label(panel, "Description", {0.0f, 165.0f}, {960.0f, 110.0f}, 40, "rating_desc");
    engine::Ref<RatingWindow> self(window);
    constexpr float kStar = 150.0f;
    constexpr float kPitch = 180.0f;
    // Centres the row on the panel: the x positions run from (0 - 2) * 180 = -360 to 360, which
    // leaves 30 between stars 150 wide.
    for (int32_t i = 0; i < 5; ++i) {
        engine::Image* star = P::Picture("Star" + std::to_string(i + 1), panel,
                                         {(static_cast<float>(i) - 2.0f) * kPitch, -5.0f},
                                         {kStar, kStar}, ResourceLoader::LoaderType::UI_ELEMENTS,
                                         "icon_star", {0.95f, 0.78f, 0.25f, 1.0f});
        star->raycastTarget = true;
        // A copy for each star, captured by value, since `i` moves on before a click comes.
        const int32_t value = i + 1;
        star->gameObject()->AddComponent<engine::Button>()->SetListener([self, value] {
            if (self) {
                self->OnStarClicked(value);
            }
        });
        // Added from left to right, because OnStarClicked treats the position in this list as the
        // star's number less one.
        window->_starsImages.emplace_back(star);
    }
    engine::Button* ok =
        WindowLook::PrimaryButton(panel, "RateButton", "rating_ok", {0.0f, -220.0f});
    ok->SetListener([self] {
        if (self) {
            self->OnOK();
        }
    });
    ok->gameObject()->SetActive(false);
    window->_okButton = engine::Ref<engine::Button>(ok);
    parts.close->SetListener([self] {
        if (self) {
            self->Close();
        }
    });
    window->_subCanvasPanel = engine::Ref<engine::GameObject>(parts.panel->gameObject());
    parts.panel->gameObject()->SetActive(false);
    return parts.root;
}

}  // namespace game

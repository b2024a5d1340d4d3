// The port popup's template: the port's picture over its name and a line
// about it, and the button that goes to see it.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/map/SectorWindowParts.h"
#include "game/map/building/UnlockBuildingUpgradeSectorWindow.h"
#include "game/tutorial/steps/TutorialStep12Controller.h"
#include "game/ui/WindowLook.h"

namespace game {
namespace {

using engine::Vec2;
using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

// The height drives the layout: half of it, 410, is the top edge that the picture and the texts
// are measured down from, and the button is measured up from its negative.
constexpr Vec2 kPanel{1100.0f, 820.0f};

template <typename T>
engine::Ref<T> RefOf(T* p) {
    return engine::Ref<T>(p);
}

}  // namespace

// Stacks the parts downwards with narrow gaps: the frame spans 310 to -70, the name -85 to -155,
// the description -160 to -260 and the button -264 to -376. A taller part therefore needs the ones
// below it moved.
engine::GameObject* UnlockBuildingUpgradeSectorWindow::BuildTemplate(engine::Transform* parent) {
    WindowLook::Parts parts =
        WindowLook::Frame(parent, "UnlockBuildingUpgradeSectorWindow", "new_port", true, kPanel);
    auto* window = parts.root->AddComponent<UnlockBuildingUpgradeSectorWindow>();
    engine::RectTransform* panel = parts.panel;
    const float top = kPanel.y * 0.5f;
    P::Picture("PictureFrame", panel, {0.0f, top - 290.0f}, {640.0f, 380.0f}, Type::UI_ELEMENTS,
               "slot", {0.85f, 0.78f, 0.66f, 1.0f}, true);
    engine::Image* picture =
        P::Picture("LocationImage", panel, {0.0f, top - 290.0f}, {610.0f, 350.0f}, Type::OTHER, "");
    // Keeps the sprite's proportions inside the 610 by 350 box, which leaves a 15 unit border
    // within the frame.
    picture->preserveAspect = true;
    window->locationImage = RefOf(picture);
    engine::Text* name = P::Label("LocationName", panel, {0.0f, top - 530.0f}, {960.0f, 70.0f}, 50);
    name->SetBold(true);
    window->locationNameText = RefOf(name);
    window->youHaveUnlockedText =
        RefOf(P::Label("Description", panel, {0.0f, top - 620.0f}, {940.0f, 100.0f}, 32));

    engine::Button* explore = P::CaptionButton("ExploreButton", panel, {0.0f, -top + 90.0f},
                                               {400.0f, 112.0f}, "button_green", "explore");
    engine::Ref<UnlockBuildingUpgradeSectorWindow> self(window);
    explore->SetListener([self] {
        if (self) {
            self->ExploreLocation();
        }
    });
    parts.close->SetListener([self] {
        if (self) {
            self->Close();
        }
    });

    // Uses the explore button's own position, -320, though its parent is the root: the panel is
    // not moved in this function, so no offset is added. Moving the panel would need the same
    // shift here.
    window->step12 = RefOf(
        TutorialStep12Controller::BuildTemplate(parts.root->transform(), {0.0f, -top + 90.0f}));
    return parts.root;
}

}  // namespace game

// The new-location window's template: a ribbon with "New location!", the
// location's picture in a frame, its name and the explore button.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/map/SectorWindowParts.h"
#include "game/map/prestige/NewLocationInfoWindow.h"
#include "game/tutorial/steps/TutorialStep15Controller.h"
#include "game/tutorial/steps/TutorialStep22Controller.h"
#include "game/tutorial/steps/TutorialStep8Controller.h"
#include "game/ui/WindowLook.h"

namespace game {
namespace {

using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

constexpr engine::Vec2 kPanel{1000.0f, 820.0f};
// Shared by the picture and its frame, so changing it resizes both.
constexpr engine::Vec2 kPicture{640.0f, 424.0f};

}  // namespace

// Builds the objects and stores the references that Create and ShowTutorialStep read. The window
// component sits on the returned root.
engine::GameObject* NewLocationInfoWindow::BuildTemplate(engine::Transform* parent) {
    WindowLook::Parts parts =
        WindowLook::Frame(parent, "NewLocationInfoWindow", "new_location", true, kPanel);
    auto* window = parts.root->AddComponent<NewLocationInfoWindow>();
    engine::RectTransform* panel = parts.panel;

    // Same centre as the picture and 28 larger each way, 668 by 452, which leaves a border of 14
    // on each side.
    P::Picture("PictureFrame", panel, {0.0f, 30.0f}, {kPicture.x + 28.0f, kPicture.y + 28.0f},
               Type::UI_ELEMENTS, "slot", {0.55f, 0.32f, 0.18f, 1.0f}, true);
    // Create replaces this sprite each time the window shows.
    engine::Image* picture = P::Picture("Picture", panel, {0.0f, 30.0f}, kPicture, Type::CHANGING,
                                        "", {0.8f, 0.72f, 0.58f, 1.0f});
    // Sprites of another shape keep their proportions inside the 640 by 424 box.
    picture->preserveAspect = true;
    window->mainImage = engine::Ref<engine::Image>(picture);
    engine::Text* name =
        P::Label("LocationName", panel, {0.0f, -228.0f}, {kPanel.x - 120.0f, 64.0f}, 48);
    name->SetBold(true);
    window->locationNameText = engine::Ref<engine::Text>(name);

    // The button's lower edge is at -330 - 56 = -386, just inside the panel's edge at -410.
    engine::Button* explore = P::CaptionButton("ExploreButton", panel, {0.0f, -330.0f},
                                               {420.0f, 112.0f}, "button_green", "explore");
    // Both listeners share this Ref and check it on each click, so neither relies on a raw window
    // pointer.
    engine::Ref<NewLocationInfoWindow> self(window);
    explore->SetListener([self] {
        if (NewLocationInfoWindow* w = self.Get()) {
            w->ExploreLocation();
        }
    });
    // Closing this way leaves GameManager::SectorId and the sector's last played location as they
    // were; only the explore button changes them.
    parts.close->SetListener([self] {
        if (NewLocationInfoWindow* w = self.Get()) {
            w->Close();
        }
    });

    // The step controllers are built under the root, not the panel. ShowTutorialStep passes these
    // references to the tutorial manager, so they must be set before the window first shows.
    window->step8 = engine::Ref<TutorialStep8Controller>(
        TutorialStep8Controller::BuildTemplate(parts.root->transform()));
    window->step15 = engine::Ref<TutorialStep15Controller>(
        TutorialStep15Controller::BuildTemplate(parts.root->transform()));
    window->step22 = engine::Ref<TutorialStep22Controller>(
        TutorialStep22Controller::BuildTemplate(parts.root->transform()));
    return parts.root;
}

}  // namespace game

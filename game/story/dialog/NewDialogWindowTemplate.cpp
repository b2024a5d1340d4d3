/*
 * Builds the object tree of the hidden-object dialog window and wires it to the component.
 * Creation order is drawing order: background, portraits with their twins, item picture, text
 * panel, clouds. The lists are filled in slot order as the objects are made, so index 0 is left
 * and 1 is right in every list that the window indexes by side. The button's link to Refresh comes
 * last.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/story/dialog/DialogWidgets.h"
#include "game/story/dialog/NewDialogWindow.h"

namespace game {
namespace {

using Widgets = DialogWidgets;

constexpr engine::Vec2 PORTRAIT_SIZE{500.0f, 750.0f};
constexpr engine::Vec2 TEXT_PANEL_SIZE{1000.0f, 290.0f};
// Used as it is on the left and negated on the right. The cloud offset adds half the width
// difference between portrait and cloud, which centres one over the other.
constexpr float SIDE_X = 330.0f;
constexpr float CLOUD_Y = 690.0f;
// Each side\'s cloud over the middle of its portrait.
constexpr float CLOUD_X = SIDE_X + (PORTRAIT_SIZE.x - Widgets::CLOUD_SIZE.x) * 0.5f;

}  // namespace

engine::GameObject* NewDialogWindow::BuildTemplate(engine::Transform* parent) {
    engine::RectTransform* root = engine::RectTransform::Create("NewDialogWindow", parent);
    root->StretchToParent();
    auto* window = root->gameObject()->AddComponent<NewDialogWindow>();

    // The picture, or the black cover over the scene camera's video behind it.
    engine::RectTransform* bg = engine::RectTransform::Create("Background", root);
    // Sized to the window's parent when the background starts.
    bg->Place(Widgets::CENTER, {0.0f, 0.0f}, {1920.0f, 1920.0f / BgSpriteWidth * BgSpriteHeight});
    auto* bgImage = bg->gameObject()->AddComponent<engine::Image>();
    bgImage->raycastTarget = true;  // takes the taps that miss the button

    // Each portrait has its previous-line twin on top for the cross-fade.
    std::vector<engine::Ref<engine::Image>> persons;
    // Each list must keep the same index for the same side, since the window pairs portrait, twin
    // and rect by index alone.
    std::vector<engine::Ref<engine::Image>> twins;
    std::vector<engine::Ref<engine::RectTransform>> personRects;
    std::vector<engine::Ref<engine::RectTransform>> twinRects;
    struct Place {
        const char* name;
        engine::Vec2 anchor;
        engine::Vec2 position;
    };
    for (const Place& p : {Place{"Person1", Widgets::BOTTOM_LEFT, {SIDE_X, 0.0f}},
                           Place{"Person2", Widgets::BOTTOM_RIGHT, {-SIDE_X, 0.0f}},
                           Place{"Person3", Widgets::BOTTOM, {0.0f, 300.0f}}}) {
        engine::Image* person =
            Widgets::Portrait(root, p.name, p.anchor, p.position, PORTRAIT_SIZE);
        // Has the same anchor, position and size as its portrait, so a cross-fade changes the
        // picture without moving it. Being created right after the portrait puts it on top.
        engine::Image* twin = Widgets::Portrait(root, std::string(p.name) + "Previous", p.anchor,
                                                p.position, PORTRAIT_SIZE);
        persons.emplace_back(person);
        twins.emplace_back(twin);
        // Only the two sides get rects, because only they are scaled. The third portrait and its
        // twin go into the image lists alone, so that the window can hide them.
        if (personRects.size() < 2) {
            personRects.emplace_back(person->rectTransform());
            twinRects.emplace_back(twin->rectTransform());
        }
    }
    // The window hides this picture on each line, but it still gets a real object to hide.
    engine::Image* item =
        Widgets::ItemPicture(root, Widgets::BOTTOM, {0.0f, 360.0f}, {250.0f, 250.0f});

    // TextPanel sets both pointers, and the button is used at the end without a null test.
    engine::Text* text = nullptr;
    engine::Button* next = nullptr;
    Widgets::TextPanel(root, TEXT_PANEL_SIZE, &text, &next);

    // A third speaker has no portrait here: its cloud sits over the text.
    std::vector<engine::Ref<engine::Image>> clouds;
    std::vector<engine::Ref<engine::Text>> names;
    for (const Place& c : {Place{"Cloud1", Widgets::BOTTOM_LEFT, {CLOUD_X, CLOUD_Y}},
                           Place{"Cloud2", Widgets::BOTTOM_RIGHT, {-CLOUD_X, CLOUD_Y}},
                           Place{"Cloud3", Widgets::BOTTOM, {0.0f, 330.0f}}}) {
        // Declared inside the loop so that each cloud reports its own label, which is stored at
        // the same index as the cloud.
        engine::Text* label = nullptr;
        clouds.emplace_back(Widgets::Cloud(root, c.name, c.anchor, c.position, &label));
        names.emplace_back(label);
    }

    window->backgroundImage = engine::Ref<engine::Image>(bgImage);
    window->bgRectTransform = engine::Ref<engine::RectTransform>(bg);
    window->dialogText = engine::Ref<engine::Text>(text);
    window->specialObjectImage = engine::Ref<engine::Image>(item);
    window->personsImage = std::move(persons);
    window->secondPersonsImage = std::move(twins);
    // The pointers were collected in local lists and are moved over in one go, so the window never
    // holds partly filled ones.
    window->personsRectTransform = std::move(personRects);
    window->secondPersonsRectTransform = std::move(twinRects);
    window->personNames = std::move(names);
    window->personsCloud = std::move(clouds);
    engine::Ref<NewDialogWindow> self(window);
    // Captures a checked reference rather than the raw pointer, so a click finds out whether the
    // window is still there.
    next->SetListener([self] {
        if (self) {
            self->Refresh();
        }
    });
    return root->gameObject();
}

}  // namespace game

/*
 * Builds the object tree of the dialog window and wires it to the component. The widgets are
 * created first, in drawing order, then stored in the window's fields in the slot order that
 * Create expects. Last, the advance button is connected to Refresh. The result is the root object,
 * stretched to its parent, with no dialog line in it yet.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/story/dialog/DialogWidgets.h"
#include "game/story/dialog/DialogWindow.h"
#include "game/tutorial/steps/TutorialStep13Controller.h"

namespace game {
namespace {

using Widgets = DialogWidgets;

constexpr engine::Vec2 PORTRAIT_SIZE{440.0f, 660.0f};
constexpr engine::Vec2 THIRD_PORTRAIT_SIZE{300.0f, 450.0f};
constexpr engine::Vec2 ITEM_SIZE{250.0f, 250.0f};
constexpr engine::Vec2 TEXT_PANEL_SIZE{1180.0f, 300.0f};
// The right side uses the same distance negated, which mirrors the layout. The cloud formula adds
// half the width difference to it, so a cloud as wide as the portrait would sit at exactly SIDE_X.
constexpr float SIDE_X = 290.0f;
constexpr float THIRD_X = 0.0f;  // between the two side portraits
constexpr float CLOUD_Y = 630.0f;
// Each side\'s cloud over the middle of its portrait.
constexpr float CLOUD_X = SIDE_X + (PORTRAIT_SIZE.x - Widgets::CLOUD_SIZE.x) * 0.5f;

}  // namespace

engine::GameObject* DialogWindow::BuildTemplate(engine::Transform* parent) {
    engine::RectTransform* root = engine::RectTransform::Create("DialogWindow", parent);
    root->StretchToParent();
    auto* window = root->gameObject()->AddComponent<DialogWindow>();

    // Drawn in this order: the third place behind the side portraits, the text
    // over their feet, the clouds on top.
    engine::Image* third =
        Widgets::Portrait(root, "Person3", Widgets::BOTTOM, {THIRD_X, 200.0f}, THIRD_PORTRAIT_SIZE);
    engine::Image* item = Widgets::ItemPicture(root, Widgets::BOTTOM, {THIRD_X, 360.0f}, ITEM_SIZE);
    engine::Image* left =
        Widgets::Portrait(root, "Person1", Widgets::BOTTOM_LEFT, {SIDE_X, 0.0f}, PORTRAIT_SIZE);
    engine::Image* right =
        Widgets::Portrait(root, "Person2", Widgets::BOTTOM_RIGHT, {-SIDE_X, 0.0f}, PORTRAIT_SIZE);

    // TextPanel fills both pointers. The button is dereferenced further down without a test, so
    // the panel has to come first.
    engine::Text* text = nullptr;
    engine::Button* next = nullptr;
    Widgets::TextPanel(root, TEXT_PANEL_SIZE, &text, &next);

    std::vector<engine::Ref<engine::Image>> clouds;
    std::vector<engine::Ref<engine::Text>> names;
    struct CloudPlace {
        const char* name;
        engine::Vec2 anchor;
        engine::Vec2 position;
    };
    // The order here is the slot order: cloud and label at index 0 belong to the first person.
    // Both lists grow together, so their indices stay matched.
    for (const CloudPlace& c : {CloudPlace{"Cloud1", Widgets::BOTTOM_LEFT, {CLOUD_X, CLOUD_Y}},
                                CloudPlace{"Cloud2", Widgets::BOTTOM_RIGHT, {-CLOUD_X, CLOUD_Y}},
                                CloudPlace{"Cloud3", Widgets::BOTTOM, {THIRD_X, 640.0f}}}) {
        engine::Text* label = nullptr;
        clouds.emplace_back(Widgets::Cloud(root, c.name, c.anchor, c.position, &label));
        names.emplace_back(label);
    }

    // The tutorial's spotlight on the advance button, registered when shown.
    TutorialStep13Controller::BuildTemplate(root, next->gameObject());

    window->dialogText = engine::Ref<engine::Text>(text);
    window->specialObjectImage = engine::Ref<engine::Image>(item);
    // Slot order differs from creation order: the third portrait is made first, to be drawn at the
    // back, but is stored at index 2, where Create looks for it.
    window->personsImage = {engine::Ref<engine::Image>(left), engine::Ref<engine::Image>(right),
                            engine::Ref<engine::Image>(third)};
    window->personNames = std::move(names);
    window->personsCloud = std::move(clouds);
    engine::Ref<DialogWindow> self(window);
    // The listener holds a reference and tests it on each click instead of capturing the raw
    // window pointer.
    next->SetListener([self] {
        if (self) {
            self->Refresh();
        }
    });
    return root->gameObject();
}

}  // namespace game

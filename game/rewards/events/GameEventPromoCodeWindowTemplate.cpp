// The promo-code window's template: the title, a line that says where the
// code comes from, the code field and the confirm button.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/map/SectorWindowParts.h"
#include "game/rewards/events/GameEventPromoCodeWindow.h"
#include "game/ui/WindowLook.h"

namespace game {
namespace {

using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

// Sizes in canvas units; the widths of the labels below are derived from these, so a resize
// carries the text with it.
constexpr engine::Vec2 kPanel{1100.0f, 640.0f};
constexpr engine::Vec2 kField{700.0f, 120.0f};
constexpr engine::Vec2 kButton{420.0f, 120.0f};

}  // namespace

// Builds the window under the parent, wires its listeners and hands back the hidden root; showing
// it is left to the caller.
engine::GameObject* GameEventPromoCodeWindow::BuildTemplate(engine::Transform* parent) {
    engine::AwakeBatch batch;
    WindowLook::Parts look =
        WindowLook::Frame(parent, "GameEventPromoCodeWindow", "promo_code_title", true, kPanel);
    auto* window = look.root->AddComponent<GameEventPromoCodeWindow>();
    engine::RectTransform* panel = look.panel;
    // The result of GetComponent is used unchecked, so the frame's panel has to carry an Image.
    panel->gameObject()->GetComponent<engine::Image>()->raycastTarget = true;
    // The listeners hold this Ref instead of the raw pointer and test it on every call, so a press
    // or edit that arrives after the window is gone does nothing.
    engine::Ref<GameEventPromoCodeWindow> self(window);
    look.close->SetListener([self] {
        if (GameEventPromoCodeWindow* w = self.Get()) {
            w->Close();
        }
    });

    // 1100 - 160 leaves a text width of 940, which is 80 free units at either side of the panel.
    P::Label("Description", panel, {0.0f, 120.0f}, {kPanel.x - 160.0f, 110.0f}, 36, P::TEXT_COLOR,
             "promo_code_desc");

    engine::Image* box = P::Picture("PromoCodeInput", panel, {0.0f, -20.0f}, kField,
                                    Type::UI_ELEMENTS, "slot", {0.96f, 0.92f, 0.84f, 1.0f}, true);
    box->raycastTarget = true;
    auto* field = box->gameObject()->AddComponent<engine::InputField>();
    field->characterLimit = 24;
    // The typed code sits in the box with 20 units free at either side: 700 - 40 = 660. The
    // placeholder below takes the same rectangle, so the hint stands where the code will appear.
    engine::Text* code =
        P::Label("Text", box->transform(), {0.0f, 0.0f}, {kField.x - 40.0f, kField.y}, 56,
                 GameEventPromoCodeWindow::DEFAULT_COLOR);
    code->SetBold(true);
    engine::Text* hint =
        P::Label("Placeholder", box->transform(), {0.0f, 0.0f}, {kField.x - 40.0f, kField.y}, 40,
                 {0.55f, 0.48f, 0.40f, 1.0f}, "promo_code_placeholder");
    // The field is given both labels after they exist: one for the typed text, the other for the
    // hint.
    field->textComponent = engine::Ref<engine::Text>(code);
    field->placeholder = engine::Ref<engine::Text>(hint);
    field->onEndEdit.Add([self](const std::string& value) {
        if (GameEventPromoCodeWindow* w = self.Get()) {
            w->OnEndEdit(value);
        }
    });
    // The window keeps its own references to the field and the code label, so its methods can
    // reach them without searching the tree.
    window->codeInputField = engine::Ref<engine::InputField>(field);
    window->codeText = engine::Ref<engine::Text>(code);

    engine::Button* confirm = P::CaptionButton("ConfirmButton", panel, {0.0f, -200.0f}, kButton,
                                               "button_green", "promo_code_confirm");
    confirm->SetListener([self] {
        if (GameEventPromoCodeWindow* w = self.Get()) {
            w->UsePromoCode();
        }
    });

    // Hidden last, once the listeners and references are in place.
    look.root->SetActive(false);
    return look.root;
}

}  // namespace game

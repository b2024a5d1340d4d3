/*
 * A reusable dialog that is filled anew for each use, by Create for a question with two buttons or
 * by CreateNotice for a message with one. Both set the callback, the button layout and the visible
 * texts, so nothing of the previous use shows through. Confirm runs the stored callback through
 * OnConfirm, while cancel goes straight to Close and the caller is not told. Show and Hide cover
 * and uncover the scene and have to be paired.
 */
#include "game/ui/ConfirmationWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowLook.h"

namespace game {
namespace {

void SetLockit(const engine::Ref<engine::Text>& label, const std::string& id) {
    engine::Text* text = label.Get();
    if (text == nullptr) {
        return;
    }
    LanguageManager* language = GameManager::LanguageManager.Get();
    // Without a language manager the id itself is shown, so the label still says something.
    text->SetText(language != nullptr ? language->GetLockit(id) : id);
}

// Shared by BuildTemplate and Create, so a window last used as a notice, with its confirm button
// centred, gets the two-button layout back.
constexpr engine::Vec2 kConfirmPosition{200.0f, -180.0f};
constexpr engine::Vec2 kCancelPosition{-200.0f, -180.0f};

void PlaceButton(const engine::Ref<engine::Button>& button, bool active, engine::Vec2 position) {
    if (engine::Button* b = button.Get()) {
        b->gameObject()->SetActive(active);
        if (auto* rt = b->gameObject()->GetComponent<engine::RectTransform>()) {
            rt->SetAnchoredPosition(position);
        }
    }
}

// Needs a button with a child named "Label" that carries a Text; a rename in WindowLook has to be
// matched here.
engine::Text* ButtonLabel(engine::Button* button) {
    return button->gameObject()->FindChild("Label")->GetComponent<engine::Text>();
}

}  // namespace

void ConfirmationWindow::Create(std::function<void()> confirmCallback,
                                const std::string& titleLockit,
                                const std::string& descriptionLockit,
                                const std::string& confirmLockit, const std::string& cancelLockit) {
    // OnConfirm does not close the window, so the callback has to do it. CloseWindow's callback,
    // for one, closes twice: first this question, then the window behind it.
    _confirmCallback = std::move(confirmCallback);
    PlaceButton(_confirmButton, true, kConfirmPosition);
    PlaceButton(_cancelButton, true, kCancelPosition);
    SetLockit(_titleText, titleLockit);
    SetLockit(_descriptionText, descriptionLockit);
    SetLockit(_confirmText, confirmLockit);
    SetLockit(_cancelText, cancelLockit);
}

void ConfirmationWindow::CreateNotice(const std::string& titleLockit,
                                      const std::string& descriptionLockit,
                                      const std::string& okLockit) {
    engine::Ref<ConfirmationWindow> self(this);
    // A notice has no caller to answer to, so its button only closes the window, through the same
    // OnConfirm path as a question.
    _confirmCallback = [self] {
        if (self) {
            self->Close();
        }
    };
    // With cancel hidden, the confirm button moves from x 200 to 0, midway between the two usual
    // places, and keeps its height of -180.
    PlaceButton(_confirmButton, true, {0.0f, kConfirmPosition.y});
    PlaceButton(_cancelButton, false, kCancelPosition);
    SetLockit(_titleText, titleLockit);
    SetLockit(_descriptionText, descriptionLockit);
    SetLockit(_confirmText, okLockit);
}

void ConfirmationWindow::OnConfirm() {
    // Calling an empty std::function throws, so a press before Create or CreateNotice has run is
    // only logged.
    if (!_confirmCallback) {
        engine::Log::Warn("confirmation: yes pressed without a callback");
        return;
    }
    // The callback may close this window and reuse it; run a copy.
    auto callback = _confirmCallback;
    callback();
}

void ConfirmationWindow::Show() {
    BaseWindow::Show();
    WindowHelpers::CoverScene();
    gameObject()->SetActive(true);
}

void ConfirmationWindow::Hide() {
    BaseWindow::Hide();
    WindowHelpers::UncoverScene();
    gameObject()->SetActive(false);
}

// Reached by the cancel button and by the notice's callback. BaseWindow::Close does nothing, so
// the removal rests on RemoveWindow; visibility and the scene cover are dealt with in Hide.
void ConfirmationWindow::Close() {
    BaseWindow::Close();
    WindowHelpers::PlaySound("button_click");
    WindowHelpers::RemoveWindow();
}

engine::GameObject* ConfirmationWindow::BuildTemplate(engine::Transform* parent) {
    // The title and the button labels start without text ids, because Create or CreateNotice fills
    // them in before use.
    WindowLook::Parts parts =
        WindowLook::Frame(parent, "ConfirmationWindow", {}, false, {1000.0f, 560.0f});
    auto* window = parts.root->AddComponent<ConfirmationWindow>();
    window->_titleText = engine::Ref<engine::Text>(parts.title);
    window->_descriptionText = engine::Ref<engine::Text>(
        WindowLook::Label(parts.panel, "Description", {0.0f, 40.0f}, {860.0f, 220.0f}, 42));
    engine::Button* yes =
        WindowLook::PrimaryButton(parts.panel, "ConfirmButton", {}, kConfirmPosition);
    engine::Button* no =
        WindowLook::SecondaryButton(parts.panel, "CancelButton", {}, kCancelPosition);
    window->_confirmButton = engine::Ref<engine::Button>(yes);
    window->_cancelButton = engine::Ref<engine::Button>(no);
    window->_confirmText = engine::Ref<engine::Text>(ButtonLabel(yes));
    window->_cancelText = engine::Ref<engine::Text>(ButtonLabel(no));
    // The listeners are wired once and OnConfirm reads the callback at the moment of the press, so
    // later calls to Create need not touch the buttons' listeners.
    engine::Ref<ConfirmationWindow> self(window);
    yes->SetListener([self] {
        if (self) {
            self->OnConfirm();
        }
    });
    no->SetListener([self] {
        if (self) {
            self->Close();
        }
    });
    return parts.root;
}

}  // namespace game

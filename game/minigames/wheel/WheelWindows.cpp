/*
 * Shows the wheel scene's windows as a stack in which the newest window is the visible one.
 * WindowsCreator builds the windows hidden, WindowManager chooses which to show, and a window's
 * Close calls the manager's Remove, so the stack and the screen change together. While a window is
 * up, MinigameManager keeps the wheel's input and camera off, and hiding the window turns them on
 * again. The stack holds plain pointers and deletes no window.
 */
#include "game/minigames/wheel/WheelWindows.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"
#include "game/minigames/wheel/WheelSession.h"
#include "game/ui/WindowLook.h"

#include <algorithm>

namespace game::WOF {
namespace {

// A missing audio manager is logged and passed over, so windows still open and close without
// sound.
void Play(std::string_view sound) {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(sound);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
}

void SetLockit(engine::Text* label, std::string_view id) {
    if (label == nullptr) {
        return;
    }
    if (LanguageManager* language = GameManager::LanguageManager.Get()) {
        label->SetText(language->GetLockit(id));
    } else {
        GameManager::LogEmptySlot("LanguageManager", "GetLockit");
        // Without a language manager the label shows the id itself, such as "exit_button", rather
        // than keeping its old text.
        label->SetText(std::string(id));
    }
}

}  // namespace

// ---- quit confirmation ----

void QuitMinigameWindow::Create(std::function<void()> confirmCallback) {
    // One window instance serves each opening, so the previous callback is replaced here. The
    // labels are looked up again as well, and so follow the language in force at that moment.
    _confirmCallback = std::move(confirmCallback);
    SetLockit(_titleText.Get(), "wheel_of_fortune_exit_title");
    SetLockit(_descriptionText.Get(), "wheel_of_fortune_exit_desc");
    SetLockit(_confirmText.Get(), "exit_button");
    SetLockit(_cancelText.Get(), "cancel_button");
}

void QuitMinigameWindow::OnConfirm() {
    // The callback unloads the scene; keep it alive while it runs.
    std::function<void()> callback = _confirmCallback;
    // An empty callback leaves the window open. The quit button's callback leads through
    // CloseCurrent back to this window's Close, and then asks for the unload, all before this call
    // returns.
    if (callback) {
        callback();
    }
}

void QuitMinigameWindow::Show() {
    gameObject()->SetActive(true);
}

void QuitMinigameWindow::Hide() {
    gameObject()->SetActive(false);
}

// Remove takes off the stack's current window, whichever that is, so call this only while this
// window is the current one. Hiding is left to Remove.
void QuitMinigameWindow::Close() {
    Play("button_click");
    if (MinigameManager* manager = MinigameManager::Instance.Get()) {
        if (WindowManager* windows = manager->WindowManager()) {
            windows->Remove();
        }
    }
}

// The texts are left empty at this point. Create fills them through the references stored here, so
// it has to run before the window is shown.
engine::GameObject* QuitMinigameWindow::BuildTemplate(engine::Transform* parent) {
    engine::AwakeBatch batch;
    WindowLook::Parts parts =
        WindowLook::Frame(parent, "QuitMinigameWindow", {}, false, {1000.0f, 560.0f});
    auto* window = parts.root->AddComponent<QuitMinigameWindow>();
    window->_titleText = engine::Ref<engine::Text>(parts.title);
    window->_descriptionText = engine::Ref<engine::Text>(
        WindowLook::Label(parts.panel, "Description", {0.0f, 20.0f}, {860.0f, 200.0f}, 40));
    engine::Button* confirm =
        WindowLook::PrimaryButton(parts.panel, "ConfirmButton", {}, {-200.0f, -180.0f});
    engine::Button* cancel =
        WindowLook::SecondaryButton(parts.panel, "CancelButton", {}, {200.0f, -180.0f});
    // The helper returns the button, so its caption is found among the children for Create to set.
    window->_confirmText = engine::Ref<engine::Text>(
        confirm->gameObject()->GetComponentInChildren<engine::Text>(true));
    window->_cancelText =
        engine::Ref<engine::Text>(cancel->gameObject()->GetComponentInChildren<engine::Text>(true));
    engine::Ref<QuitMinigameWindow> self(window);
    confirm->SetListener([self] {
        if (self) {
            self->OnConfirm();
        }
    });
    cancel->SetListener([self] {
        if (self) {
            self->Close();
        }
    });
    return parts.root;
}

// ---- no video ----

void NoAdWindow::Show() {
    gameObject()->SetActive(true);
}

void NoAdWindow::Hide() {
    gameObject()->SetActive(false);
}

void NoAdWindow::Close() {
    Play("button_click");
    if (MinigameManager* manager = MinigameManager::Instance.Get()) {
        if (WindowManager* windows = manager->WindowManager()) {
            windows->Remove();
        }
    }
}

// The text ids are passed in while building. This window takes no callback and can go on the stack
// without a Create step.
engine::GameObject* NoAdWindow::BuildTemplate(engine::Transform* parent) {
    engine::AwakeBatch batch;
    WindowLook::Parts parts = WindowLook::Frame(
        parent, "NoAdWindow", "wheel_of_fortune_no_ad_title", false, {1000.0f, 520.0f});
    auto* window = parts.root->AddComponent<NoAdWindow>();
    WindowLook::Label(parts.panel, "Description", {0.0f, 30.0f}, {860.0f, 200.0f}, 40,
                      "wheel_of_fortune_no_ad_desc");
    engine::Button* ok = WindowLook::PrimaryButton(parts.panel, "OkButton", "ok", {0.0f, -160.0f});
    engine::Ref<NoAdWindow> self(window);
    ok->SetListener([self] {
        if (self) {
            self->Close();
        }
    });
    return parts.root;
}

// ---- creator ----

void WindowsCreator::Awake() {
    auto* parent = transform();
    // The position in the list decides the role: 0 is the quit confirmation, 1 the no-ad window,
    // and later entries are ignored. A null entry is skipped without moving the others, so with
    // {null, B} the window from B still becomes the no-ad window.
    for (size_t i = 0; i < _windows.size() && i < 2; ++i) {
        if (_windows[i] == nullptr) {
            continue;
        }
        engine::GameObject* go = _windows[i](parent);
        if (go == nullptr) {
            continue;
        }
        if (auto* rt = dynamic_cast<engine::RectTransform*>(go->transform())) {
            rt->SetLocalScale({1.0f, 1.0f, 1.0f});
            rt->StretchToParent();
        }
        if (i == 0) {
            quit_ =
                engine::Ref<WOF::QuitMinigameWindow>(go->GetComponent<WOF::QuitMinigameWindow>());
        } else {
            noAd_ = engine::Ref<WOF::NoAdWindow>(go->GetComponent<WOF::NoAdWindow>());
        }
        // Stays hidden until the stack calls Show.
        go->SetActive(false);
    }
}

// ---- stack ----

void WindowManager::Start() {
    // Both Show methods get their windows from this creator; while it is empty they log an error
    // and open nothing.
    _creator =
        engine::Ref<WindowsCreator>(gameObject()->GetComponentInChildren<WindowsCreator>(true));
}

void WindowManager::OnDestroy() {
    // Only the pointers are dropped. No window is hidden and the wheel is not switched back on.
    _windows.clear();
    _current = nullptr;
}

void WindowManager::Add(IWindow* window) {
    if (window == nullptr) {
        return;
    }
    // A window appears at most once in the stack. Adding A to [A, B] first leaves [B], then gives
    // [B, A], so A moves to the top.
    _windows.erase(std::remove(_windows.begin(), _windows.end(), window), _windows.end());
    _windows.push_back(window);
    // Hiding the old window switches the wheel on and showing the new one switches it off again,
    // so this order leaves it off. Swapped, HideCurrent would hide the window just shown.
    HideCurrent();
    ShowNext();
}

// Leaves the window in the stack. Remove takes it out, while Add keeps it there to return later.
void WindowManager::HideCurrent() {
    if (_current == nullptr) {
        return;
    }
    if (MinigameManager* manager = MinigameManager::Instance.Get()) {
        manager->Activate();
    }
    _current->Hide();
    _current = nullptr;
}

// With an empty stack nothing happens, so the wheel stays on as HideCurrent left it.
void WindowManager::ShowNext() {
    if (_windows.empty()) {
        return;
    }
    if (MinigameManager* manager = MinigameManager::Instance.Get()) {
        manager->Deactivate();
    }
    _current = _windows.back();
    Play("open_window");
    _current->Show();
}

void WindowManager::Remove() {
    if (_windows.empty()) {
        return;
    }
    // Must be looked up before HideCurrent, which clears _current. The iterator stays valid
    // because hiding does not change the list. With [A, B] and B current, B is hidden and erased,
    // then A is shown.
    auto it = std::find(_windows.begin(), _windows.end(), _current);
    HideCurrent();
    if (it != _windows.end()) {
        _windows.erase(it);
    }
    ShowNext();
}

// The stack is not touched here; the window's own Close calls Remove, after playing its click.
void WindowManager::CloseCurrent() {
    if (_current != nullptr) {
        _current->Close();
    }
}

// The window reloads in place, with no change to the stack or the wheel's input.
void WindowManager::RecreateCurrent() {
    if (_current != nullptr) {
        _current->Reload();
    }
}

void WindowManager::ShowQuitMinigameWindow(std::function<void()> confirmCallback) {
    WindowsCreator* creator = _creator.Get();
    WOF::QuitMinigameWindow* window =
        creator != nullptr ? creator->GetQuitMinigameWindow() : nullptr;
    if (window == nullptr) {
        engine::Log::Error("wheel: the scene has no quit confirmation window");
        return;
    }
    // Texts and callback are set before Add, because Add shows the window at once.
    window->Create(std::move(confirmCallback));
    MinigameManager* manager = MinigameManager::Instance.Get();
    WindowManager* stack = manager != nullptr ? manager->WindowManager() : this;
    stack->Add(window);
}

// Asking again while this window is already in the stack brings the same instance to the top, so a
// single Remove still takes it away.
void WindowManager::ShowNoAdWindow() {
    WindowsCreator* creator = _creator.Get();
    WOF::NoAdWindow* window = creator != nullptr ? creator->GetNoAdWindow() : nullptr;
    if (window == nullptr) {
        engine::Log::Error("wheel: the scene has no no-ad window");
        return;
    }
    MinigameManager* manager = MinigameManager::Instance.Get();
    WindowManager* stack = manager != nullptr ? manager->WindowManager() : this;
    stack->Add(window);
}

}  // namespace game::WOF

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/IWindow.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

// A window of a minigame's own small stack; each step does nothing unless a
// window says otherwise.
class BaseMinigameWindow : public engine::Component, public IWindow {
public:
    void Show() override {}
    void Hide() override {}
    void Close() override {}
    void Reload() override {}
};

namespace WOF {

enum class WindowType { QuitConfirmationWindow = 0, NoAdWindow = 1, None = 2 };

// "Leave the wheel?" with the confirm and cancel buttons.
class QuitMinigameWindow final : public BaseMinigameWindow {
public:
    engine::Ref<engine::Text> _titleText;
    engine::Ref<engine::Text> _descriptionText;
    engine::Ref<engine::Text> _confirmText;
    engine::Ref<engine::Text> _cancelText;

    void Create(std::function<void()> confirmCallback);
    void OnConfirm();
    void Show() override;
    void Hide() override;
    void Close() override;

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    std::function<void()> _confirmCallback;
};

// "No video right now", with its button back to the wheel.
class NoAdWindow final : public BaseMinigameWindow {
public:
    void Show() override;
    void Hide() override;
    void Close() override;

    static engine::GameObject* BuildTemplate(engine::Transform* parent);
};

// Makes the scene's windows once, stretched over itself and hidden.
class WindowsCreator final : public engine::Component {
public:
    using Builder = engine::GameObject* (*)(engine::Transform*);
    // Index 0 the quit confirmation, 1 the no-ad window.
    std::vector<Builder> _windows;

    WOF::QuitMinigameWindow* GetQuitMinigameWindow() const { return quit_.Get(); }
    WOF::NoAdWindow* GetNoAdWindow() const { return noAd_.Get(); }

protected:
    void Awake() override;

private:
    engine::Ref<WOF::QuitMinigameWindow> quit_;
    engine::Ref<WOF::NoAdWindow> noAd_;
};

// The wheel scene's window stack; the last window is on top.
class WindowManager final : public engine::Component {
public:
    void Add(IWindow* window);
    void Remove();
    void CloseCurrent();
    void RecreateCurrent();
    void ShowQuitMinigameWindow(std::function<void()> confirmCallback);
    void ShowNoAdWindow();

    IWindow* Current() const { return _current; }
    size_t Count() const { return _windows.size(); }
    WindowsCreator* Creator() const { return _creator.Get(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void HideCurrent();
    void ShowNext();

    std::vector<IWindow*> _windows;
    IWindow* _current = nullptr;
    engine::Ref<WindowsCreator> _creator;
};

}  // namespace WOF
}  // namespace game

#pragma once

// The piece both energy video windows are made of (the cheaper scenes for a
// while, the extra energy after a play): the frame, the watch button and the
// rewarded video with its three outcomes, the debug buttons that fake them,
// and the way the window leaves. A window that sells something for a video
// derives from it and says what each outcome does.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/WindowLook.h"

#include <functional>
#include <string>

namespace engine {
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class EnergyVideoWindow : public BaseWindow {
public:
    static constexpr engine::Vec2 PANEL_SIZE{1100.0f, 700.0f};

    void Close() override;
    // The click, then the video; its outcome comes to one of the three below.
    void WatchAd();
    virtual void OnRewardGranted() = 0;
    virtual void OnRewardDeclined() {}
    virtual void OnRewardUnavailable() = 0;
    void DebugGrant() { OnRewardGranted(); }
    void DebugDecline() { OnRewardDeclined(); }
    void DebugUnavailable() { OnRewardUnavailable(); }

protected:
    // The window's frame with its component; the cross closes it.
    template <typename Window>
    static Window* Frame(engine::Transform* parent, const std::string& name,
                         std::string_view titleLockit, WindowLook::Parts& parts) {
        parts = WindowLook::Frame(parent, name, titleLockit, true, PANEL_SIZE);
        auto* window = parts.root->template AddComponent<Window>();
        if (parts.close != nullptr) {
            parts.close->SetListener(window->Call(&EnergyVideoWindow::Close));
        }
        return window;
    }
    // A listener that calls `fn` on this window while it lives.
    std::function<void()> Call(void (EnergyVideoWindow::*fn)());
    // The green watch button at the bottom of `inner`, bound to WatchAd.
    engine::Button* BuildWatchButton(engine::RectTransform* inner);
    // The gold buy button in the watch button's place; its price label in `price`.
    static engine::Button* BuildPremiumButton(engine::RectTransform* inner, engine::Text** price);
    // The debug tools' grant, decline and unavailable beside the watch button.
    engine::GameObject* BuildDebugPanel(engine::RectTransform* inner);
};

}  // namespace game

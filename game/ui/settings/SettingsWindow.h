/*
 * Declares the settings window, which joins the common window behaviour with the shared volume
 * sliders. The public Ref fields are filled by BuildTemplate and read when the window is shown.
 * The private subscriptions fall into two groups with different lifetimes: one lasts while the
 * window is enabled, the others while the help page is open.
 */
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/render/Sprite.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/VolumeSliders.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
class Toggle;
class Transform;
class WebView;
}  // namespace engine

namespace game {

// Volumes, version and player id, social login and the buttons to the
// notification settings, help page, intro, restore, language and credits.
class SettingsWindow final : public BaseWindow, public VolumeSliders {
public:
    // Rewritten whenever the login state changes, so it holds no fixed caption.
    engine::Ref<engine::Text> logInOutFacebookText;
    engine::Ref<engine::Text> gameVersionText;
    engine::Ref<engine::Text> playerIdText;
    // Hidden while there is no player id to show.
    engine::Ref<engine::Text> playerIdCaption;
    engine::Ref<engine::Button> facebookButton;
    engine::Ref<engine::Toggle> pcFullScreenToggle;

    void Show() override;
    void Hide() override;
    void Close() override;

    void OnSliderFinishPlaySound() override;
    void FacebookLoginLogout();
    void ShowHelp();
    void ShowWebViewHelp();
    // Does nothing when no help session is running.
    void CloseHelp();
    void ShowNotifications();
    void PlayIntro();
    void ShowRestorePlayerStateWindow();
    void ShowLanguageChoice();
    void ShowCredits();
    void SwitchFullscreen(bool value);
    // The social login changed state.
    void OnFacebookStatusChanged(bool loggedIn);

    bool IsHelpOpen() const { return webView != nullptr; }

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnMusicTurnedUp() override;

private:
    void Fill();
    static bool IsSocialLoggedIn();
    void SetSocialCaption(bool loggedIn);
    void OnHelpLoaded(int status);

    // Points to the platform's web view, which this window does not own. Null means that no help
    // session is running.
    engine::WebView* webView = nullptr;
    // These three are taken together when the help opens and dropped together in CloseHelp.
    engine::Subscription helpLoaded_;
    engine::Subscription helpClosed_;
    engine::Subscription helpRefused_;
    // Held from OnEnable to OnDisable.
    engine::Subscription socialStatus_;
};

}  // namespace game

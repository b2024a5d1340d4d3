#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/render/Sprite.h"
#include "game/ui/BaseWindow.h"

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
class SettingsWindow final : public BaseWindow {
public:
    engine::Ref<engine::Text> logInOutFacebookText;
    engine::SpritePtr activeFillSprite;
    engine::SpritePtr inactiveFillSprite;
    engine::SpritePtr activeHandleSprite;
    engine::SpritePtr inactiveHandleSprite;
    engine::Color activeColor{0.25f, 0.16f, 0.10f, 1.0f};
    engine::Color inactiveColor{0.55f, 0.55f, 0.55f, 1.0f};
    engine::Ref<engine::Slider> soundFXSlider;
    engine::Ref<engine::Image> fxFillImage;
    engine::Ref<engine::Image> fxHandleImage;
    engine::Ref<engine::Text> soundFXText;
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Image> musicFillImage;
    engine::Ref<engine::Image> musicHandleImage;
    engine::Ref<engine::Text> musicText;
    engine::Ref<engine::Text> gameVersionText;
    engine::Ref<engine::Text> playerIdText;
    engine::Ref<engine::Text> playerIdCaption;
    engine::Ref<engine::Button> facebookButton;
    engine::Ref<engine::Toggle> pcFullScreenToggle;

    void Show() override;
    void Hide() override;
    void Close() override;

    void OnSoundFXVolumeChange(float value);
    void OnMusicVolumeChange(float value);
    void OnSliderFinishPlaySound();
    void FacebookLoginLogout();
    void ShowHelp();
    void ShowWebViewHelp();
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

private:
    void Fill();
    static bool IsSocialLoggedIn();
    void SetSocialCaption(bool loggedIn);
    static void SetSliderLook(float value, engine::Image* fill, engine::Image* handle,
                              engine::Text* caption, const SettingsWindow& window);
    void OnHelpLoaded(int status);

    engine::WebView* webView = nullptr;
    engine::Subscription helpLoaded_;
    engine::Subscription helpClosed_;
    engine::Subscription helpRefused_;
    engine::Subscription fxChanged_;
    engine::Subscription fxReleased_;
    engine::Subscription musicChanged_;
    engine::Subscription socialStatus_;
};

}  // namespace game

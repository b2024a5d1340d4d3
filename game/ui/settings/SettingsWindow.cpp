#include "game/ui/settings/SettingsWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/LocalWebView.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioManager.h"
#include "game/core/Config.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"
#include "game/save/PCSettings.h"
#include "game/save/PlayerGamePrefs.h"
#include "game/save/PlayerManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowLook.h"

namespace game {
namespace {

constexpr std::string_view kListenerKey = "settings";

std::string Lockit(std::string_view id) {
    LanguageManager* language = GameManager::LanguageManager.Get();
    return language != nullptr ? language->GetLockit(id) : std::string(id);
}

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.Get()) {
        t->SetText(std::move(text));
    }
}

void Missing(std::string_view what) {
    engine::Log::Debug("settings: {} not available", what);
}

}  // namespace

void SettingsWindow::Show() {
    BaseWindow::Show();
    WindowHelpers::CoverScene();
    gameObject()->SetActive(true);
    Fill();
}

void SettingsWindow::Fill() {
    if (engine::Button* social = facebookButton.Get()) {
        social->gameObject()->SetActive(true);
    }
    if (engine::Toggle* toggle = pcFullScreenToggle.Get()) {
        toggle->gameObject()->SetActive(showFullscreenToggle);
        if (showFullscreenToggle) {
            toggle->SetIsOn(PCSettings::IsFullscreen(), false);
        }
    }
    std::string version = "?";
    if (engine::PlatformServices* platform = engine::PlatformServices::Current()) {
        version = platform->device().appVersion();
    }
    SetText(gameVersionText, "v" + version);

    AudioManager* audio = GameManager::AudioManager.Get();
    const float sfx = audio != nullptr ? audio->GetVolume(AudioManager::SfxVolume) : 0.0f;
    const float music = audio != nullptr ? audio->GetVolume(AudioManager::MusicVolume) : 0.0f;
    if (engine::Slider* slider = soundFXSlider.Get()) {
        slider->SetRange(0.0f, 1.0f);
        slider->SetValueWithoutNotify(sfx);
    }
    if (engine::Slider* slider = musicSlider.Get()) {
        slider->SetRange(0.0f, 1.0f);
        slider->SetValueWithoutNotify(music);
    }
    SetSliderLook(sfx, fxFillImage.Get(), fxHandleImage.Get(), soundFXText.Get(), *this);
    SetSliderLook(music, musicFillImage.Get(), musicHandleImage.Get(), musicText.Get(), *this);
    if (audio != nullptr) {
        audio->SetVolume(AudioManager::SfxVolume, sfx);
        audio->SetVolume(AudioManager::MusicVolume, music);
    }

    SetSocialCaption(links.isSocialLoggedIn && links.isSocialLoggedIn());
    SetText(playerIdText, links.gameServerPlayerId ? links.gameServerPlayerId() : std::string());
}

void SettingsWindow::Hide() {
    BaseWindow::Hide();
    WindowHelpers::UncoverScene();
    // The volumes live in the settings file.
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        if (PlayerGamePrefs* prefs = player->GetPlayerGamePrefs()) {
            prefs->Save();
        }
    }
    gameObject()->SetActive(false);
}

void SettingsWindow::Close() {
    BaseWindow::Close();
    WindowHelpers::PlaySound("button_close");
    WindowHelpers::RemoveWindow();
}

void SettingsWindow::OnEnable() {
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Add(EventManager::FACEBOOK_CONNECTED, this, kListenerKey, [this] { Show(); });
        events->Add(EventManager::SOCIAL_SERVICE_CONNECTED, this, kListenerKey, [this] { Show(); });
    }
    if (engine::Slider* slider = soundFXSlider.Get()) {
        fxChanged_ =
            slider->onValueChanged.Subscribe([this](float v) { OnSoundFXVolumeChange(v); });
        fxReleased_ = slider->onPointerUp.Subscribe([this] { OnSliderFinishPlaySound(); });
    }
    if (engine::Slider* slider = musicSlider.Get()) {
        musicChanged_ =
            slider->onValueChanged.Subscribe([this](float v) { OnMusicVolumeChange(v); });
    }
}

void SettingsWindow::OnDisable() {
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Remove(EventManager::FACEBOOK_CONNECTED, this, kListenerKey);
        events->Remove(EventManager::SOCIAL_SERVICE_CONNECTED, this, kListenerKey);
    }
    fxChanged_.Reset();
    fxReleased_.Reset();
    musicChanged_.Reset();
}

void SettingsWindow::SetSliderLook(float value, engine::Image* fill, engine::Image* handle,
                                   engine::Text* caption, const SettingsWindow& window) {
    const bool active = value > 0.0f;
    if (fill != nullptr) {
        fill->SetSprite(active ? window.activeFillSprite : window.inactiveFillSprite);
        fill->SetGrayscale(active ? 0.0f : 1.0f);
    }
    if (handle != nullptr) {
        handle->SetSprite(active ? window.activeHandleSprite : window.inactiveHandleSprite);
        handle->SetGrayscale(active ? 0.0f : 1.0f);
    }
    if (caption != nullptr) {
        caption->SetColor(active ? window.activeColor : window.inactiveColor);
    }
}

void SettingsWindow::OnSoundFXVolumeChange(float value) {
    SetSliderLook(value, fxFillImage.Get(), fxHandleImage.Get(), soundFXText.Get(), *this);
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->SetVolume(AudioManager::SfxVolume, value);
    }
}

void SettingsWindow::OnMusicVolumeChange(float value) {
    SetSliderLook(value, musicFillImage.Get(), musicHandleImage.Get(), musicText.Get(), *this);
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->SetVolume(AudioManager::MusicVolume, value);
    }
    if (value > 0.0f) {
        if (links.startMapMusic) {
            links.startMapMusic();
        } else {
            Missing("map music");
        }
    }
}

void SettingsWindow::OnSliderFinishPlaySound() {
    WindowHelpers::PlaySound("combo");
}

void SettingsWindow::SetSocialCaption(bool loggedIn) {
    SetText(logInOutFacebookText, Lockit(loggedIn ? "logout" : "connect"));
}

void SettingsWindow::OnFacebookStatusChanged(bool loggedIn) {
    SetSocialCaption(loggedIn);
}

void SettingsWindow::FacebookLoginLogout() {
    WindowHelpers::PlaySound("button_click");
    if (links.isSocialLoggedIn && links.isSocialLoggedIn()) {
        if (links.socialLogout) {
            links.socialLogout();
        } else {
            Missing("social logout");
        }
        return;
    }
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr || player->FacebookId().empty()) {
        if (UIController* ui = WindowHelpers::Ui()) {
            ui->ShowFacebookConnectWindow();
        }
        return;
    }
    if (links.socialLogin) {
        links.socialLogin();
    } else {
        Missing("social login");
    }
}

void SettingsWindow::ShowHelp() {
    WindowHelpers::PlaySound("button_click");
    if (links.reportOpenHelp) {
        links.reportOpenHelp();
    } else {
        Missing("help report");
    }
    ShowWebViewHelp();
}

void SettingsWindow::ShowWebViewHelp() {
    if (webView != nullptr) {
        return;  // already open
    }
    engine::PlatformServices* platform = engine::PlatformServices::Current();
    if (platform == nullptr) {
        Missing("web view");
        return;
    }
    engine::WebView& view = platform->webView();
    webView = &view;
    helpLoaded_ =
        view.loaded.Subscribe([this](const std::string&, int status) { OnHelpLoaded(status); });
    helpClosed_ = view.closed.Subscribe([this](const std::string&) { CloseHelp(); });
    helpRefused_ =
        view.refused.Subscribe([this](const std::string&, const std::string&) { CloseHelp(); });
    if (!view.Open(Config::HELP_URL())) {
        CloseHelp();
    }
}

void SettingsWindow::OnHelpLoaded(int status) {
    if (status != 200) {
        CloseHelp();  // closed silently
    }
}

void SettingsWindow::CloseHelp() {
    if (webView == nullptr) {
        return;
    }
    helpLoaded_.Reset();
    helpClosed_.Reset();
    helpRefused_.Reset();
    webView = nullptr;
}

void SettingsWindow::ShowNotifications() {
    WindowHelpers::PlaySound("button_click");
    if (UIController* ui = WindowHelpers::Ui()) {
        ui->ShowNotificationWindow();
    }
}

void SettingsWindow::PlayIntro() {
    WindowHelpers::PlaySound("button_click");
    if (links.playIntro) {
        links.playIntro();
    } else {
        Missing("map intro");
    }
}

void SettingsWindow::ShowRestorePlayerStateWindow() {
    WindowHelpers::PlaySound("button_click");
    if (UIController* ui = WindowHelpers::Ui()) {
        ui->ShowRestorePlayerStateWindow();
    }
}

void SettingsWindow::ShowLanguageChoice() {
    WindowHelpers::PlaySound("button_click");
    if (UIController* ui = WindowHelpers::Ui()) {
        ui->ShowLanguageChoiceWindow();
    }
}

void SettingsWindow::ShowCredits() {
    WindowHelpers::PlaySound("button_click");
    if (UIController* ui = WindowHelpers::Ui()) {
        ui->ShowCreditsWindow();
    }
}

void SettingsWindow::SwitchFullscreen(bool value) {
    PCSettings::SetFullscreen(value);
}

namespace {

struct SliderParts {
    engine::Slider* slider;
    engine::Image* fill;
    engine::Image* handle;
    engine::Text* caption;
};

SliderParts MakeSlider(engine::Transform* panel, const char* name, std::string_view lockitId,
                       float y) {
    SliderParts parts{};
    parts.caption = WindowLook::Label(panel, std::string(name) + "Caption", {-330.0f, y},
                                      {300.0f, 60.0f}, 40, lockitId);
    engine::Image* track =
        WindowLook::Box(panel, name, {150.0f, y}, {560.0f, 36.0f}, {0.80f, 0.72f, 0.60f, 1.0f});
    parts.slider = track->gameObject()->AddComponent<engine::Slider>();
    engine::RectTransform* fill = engine::RectTransform::Create("Fill", track->transform());
    parts.fill = fill->gameObject()->AddComponent<engine::Image>();
    parts.fill->SetColor(WindowLook::PRIMARY_COLOR);
    parts.fill->raycastTarget = false;
    engine::RectTransform* handle = engine::RectTransform::Create("Handle", track->transform());
    handle->SetSizeDelta({44.0f, 30.0f});
    parts.handle = handle->gameObject()->AddComponent<engine::Image>();
    parts.handle->SetColor(WindowLook::TITLE_BAR_COLOR);
    parts.handle->raycastTarget = false;
    parts.slider->fillRect = engine::Ref<engine::RectTransform>(fill);
    parts.slider->handleRect = engine::Ref<engine::RectTransform>(handle);
    return parts;
}

template <typename Method>
void Bind(engine::Button* button, const engine::Ref<SettingsWindow>& self, Method method) {
    button->SetListener([self, method] {
        if (SettingsWindow* w = self.Get()) {
            (w->*method)();
        }
    });
}

}  // namespace

engine::GameObject* SettingsWindow::BuildTemplate(engine::Transform* parent) {
    WindowLook::Parts parts =
        WindowLook::Frame(parent, "SettingsWindow", "settings", true, {1300.0f, 900.0f});
    auto* window = parts.root->AddComponent<SettingsWindow>();
    engine::Ref<SettingsWindow> self(window);
    engine::Transform* panel = parts.panel;

    SliderParts fx = MakeSlider(panel, "SoundFXSlider", "sound", 250.0f);
    SliderParts music = MakeSlider(panel, "MusicSlider", "music", 150.0f);
    window->soundFXSlider = engine::Ref<engine::Slider>(fx.slider);
    window->fxFillImage = engine::Ref<engine::Image>(fx.fill);
    window->fxHandleImage = engine::Ref<engine::Image>(fx.handle);
    window->soundFXText = engine::Ref<engine::Text>(fx.caption);
    window->musicSlider = engine::Ref<engine::Slider>(music.slider);
    window->musicFillImage = engine::Ref<engine::Image>(music.fill);
    window->musicHandleImage = engine::Ref<engine::Image>(music.handle);
    window->musicText = engine::Ref<engine::Text>(music.caption);

    const float left = -320.0f;
    const float right = 320.0f;
    engine::Button* social = WindowLook::PrimaryButton(panel, "FacebookButton", {}, {left, 30.0f});
    window->facebookButton = engine::Ref<engine::Button>(social);
    window->logInOutFacebookText = engine::Ref<engine::Text>(
        social->gameObject()->FindChild("Label")->GetComponent<engine::Text>());
    Bind(social, self, &SettingsWindow::FacebookLoginLogout);
    Bind(WindowLook::SecondaryButton(panel, "NotificationsButton", "notifications", {right, 30.0f}),
         self, &SettingsWindow::ShowNotifications);
    Bind(WindowLook::SecondaryButton(panel, "HelpButton", "help", {left, -100.0f}), self,
         &SettingsWindow::ShowHelp);
    Bind(WindowLook::SecondaryButton(panel, "IntroButton", "intro", {right, -100.0f}), self,
         &SettingsWindow::PlayIntro);
    Bind(WindowLook::SecondaryButton(panel, "RestoreButton", "restore", {left, -230.0f}), self,
         &SettingsWindow::ShowRestorePlayerStateWindow);
    Bind(WindowLook::SecondaryButton(panel, "LanguageButton", "language", {right, -230.0f}), self,
         &SettingsWindow::ShowLanguageChoice);
    Bind(WindowLook::SecondaryButton(panel, "CreditsButton", "credits", {0.0f, -350.0f}), self,
         &SettingsWindow::ShowCredits);

    engine::Image* fullscreenBox = WindowLook::Box(panel, "FullscreenToggle", {540.0f, -350.0f},
                                                   {70.0f, 70.0f}, WindowLook::SECONDARY_COLOR);
    auto* toggle = fullscreenBox->gameObject()->AddComponent<engine::Toggle>();
    engine::Image* check = WindowLook::Box(fullscreenBox->transform(), "Check", {0.0f, 0.0f},
                                           {44.0f, 44.0f}, WindowLook::PRIMARY_COLOR);
    check->raycastTarget = false;
    toggle->graphic = engine::Ref<engine::Graphic>(check);
    toggle->onValueChanged.Add([self](bool on) {
        if (SettingsWindow* w = self.Get()) {
            w->SwitchFullscreen(on);
        }
    });
    window->pcFullScreenToggle = engine::Ref<engine::Toggle>(toggle);

    window->gameVersionText = engine::Ref<engine::Text>(
        WindowLook::Label(panel, "GameVersion", {-450.0f, -410.0f}, {300.0f, 50.0f}, 30));
    window->playerIdText = engine::Ref<engine::Text>(
        WindowLook::Label(panel, "PlayerId", {450.0f, -410.0f}, {400.0f, 50.0f}, 30));
    if (parts.close != nullptr) {
        Bind(parts.close, self, &SettingsWindow::Close);
    }
    return parts.root;
}

}  // namespace game

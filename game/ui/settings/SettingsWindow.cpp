/*
 * Fills the settings window from the game's managers and passes its buttons on to them. Show
 * refreshes the fields through Fill, and OnEnable registers for connection events that call Show
 * again, so a login updates an open window. Managers are looked up when needed, and a missing one
 * leads to a fallback or a log entry instead of a failure. The help page is a small session of its
 * own: webView marks it as open, and CloseHelp ends it. BuildTemplate creates the controls and
 * binds them to the methods here.
 */
#include "game/ui/settings/SettingsWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/LocalWebView.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvoManager.h"
#include "game/services/SimpleGameServerManager.h"
#include "game/social/FacebookController.h"
#include "game/ui/MapIntro.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowLook.h"

namespace game {
namespace {

// Adding and removing the event listeners must use the same key, or OnDisable would not find what
// OnEnable added.
constexpr std::string_view kListenerKey = "settings";

// Without a language manager the id itself is shown, so a label still has some text.
std::string Lockit(std::string_view id) {
    LanguageManager* language = GameManager::LanguageManager.Get();
    return language != nullptr ? language->GetLockit(id) : std::string(id);
}

// A label that was not set or no longer exists is passed over, so callers need no check of their
// own.
void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.Get()) {
        t->SetText(std::move(text));
    }
}

void Missing(std::string_view what) {
    engine::Log::Debug("settings: {} not available", what);
}

}  // namespace

// Runs both for opening the window and as the handler of the connection events, so it has to bear
// being called while the window is already shown.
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
    // A desktop game: the full-screen switch is offered and shows the stored choice.
    if (engine::Toggle* toggle = pcFullScreenToggle.Get()) {
        toggle->gameObject()->SetActive(true);
        toggle->SetIsOn(PCSettings::IsFullscreen(), false);
    }
    // Stays in place without platform services, so the label then reads "v?".
    std::string version = "?";
    if (engine::PlatformServices* platform = engine::PlatformServices::Current()) {
        version = platform->device().appVersion();
    }
    SetText(gameVersionText, "v" + version);

    FillVolumeSliders();

    SetSocialCaption(IsSocialLoggedIn());
    // Remains empty without a server, which hides the caption and clears the id label below.
    std::string playerId;
    if (SimpleGameServerManager* server = GameManager::SimpleGameServerManager.Get()) {
        playerId = server->PlayerId();
    } else {
        GameManager::LogEmptySlot("SimpleGameServerManager", "playerId");
    }
    // Without a game server there is no id; its caption goes with it.
    if (engine::Text* caption = playerIdCaption.Get()) {
        // This test must come before the id is moved into its label, since a moved-from string can
        // no longer be relied on to tell whether there was an id.
        caption->gameObject()->SetActive(!playerId.empty());
    }
    SetText(playerIdText, std::move(playerId));
}

// A missing controller counts as logged out, so the button offers to connect.
bool SettingsWindow::IsSocialLoggedIn() {
    if (FacebookController* social = GameManager::FacebookController.Get()) {
        return social->IsLoggedIn();
    }
    GameManager::LogEmptySlot("FacebookController", "IsLoggedIn");
    return false;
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

// Starts the listening that OnDisable ends; the two must stay in step. Both connection events run
// Show, which refreshes the login caption and the player id together.
void SettingsWindow::OnEnable() {
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Add(EventManager::FACEBOOK_CONNECTED, this, kListenerKey, [this] { Show(); });
        events->Add(EventManager::SOCIAL_SERVICE_CONNECTED, this, kListenerKey, [this] { Show(); });
    }
    if (FacebookController* social = GameManager::FacebookController.Get()) {
        // The subscription is kept in a member because the callback captures this window and has
        // to be ended with Reset in OnDisable.
        socialStatus_ = social->OnFacebookStatusChanged.Subscribe(
            [this](bool loggedIn) { OnFacebookStatusChanged(loggedIn); });
    } else {
        GameManager::LogEmptySlot("FacebookController", "OnFacebookStatusChanged");
    }
    ListenToVolumeSliders();
}

void SettingsWindow::OnDisable() {
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Remove(EventManager::FACEBOOK_CONNECTED, this, kListenerKey);
        events->Remove(EventManager::SOCIAL_SERVICE_CONNECTED, this, kListenerKey);
    }
    StopListeningToVolumeSliders();
    socialStatus_.Reset();
}

// Without a map nothing is played, so turning the music up elsewhere does not start the map's
// tune.
void SettingsWindow::OnMusicTurnedUp() {
    // MapController.StartMapMusic(false) is the map's own music, not a new track.
    if (GameManager::MapController) {
        if (AudioManager* audio = GameManager::AudioManager.Get()) {
            audio->PlayMapMusic(false);
        } else {
            GameManager::LogEmptySlot("AudioManager", "PlayMapMusic");
        }
    }
}

void SettingsWindow::OnSliderFinishPlaySound() {
    WindowHelpers::PlaySound("combo");
}

// The caption names what a press will do, not the present state: a logged-in player sees "logout".
void SettingsWindow::SetSocialCaption(bool loggedIn) {
    SetText(logInOutFacebookText, Lockit(loggedIn ? "logout" : "connect"));
}

void SettingsWindow::OnFacebookStatusChanged(bool loggedIn) {
    SetSocialCaption(loggedIn);
}

// There are three outcomes. A logged-in player is logged out. A player with no stored Facebook id
// gets the connect window. A player with a stored id who is logged out goes straight to Login.
void SettingsWindow::FacebookLoginLogout() {
    WindowHelpers::PlaySound("button_click");
    FacebookController* social = GameManager::FacebookController.Get();
    if (social != nullptr && social->IsLoggedIn()) {
        social->Logout();
        return;
    }
    PlayerManager* player = GameManager::PlayerManager.Get();
    // A missing player manager is treated like a player who has not connected yet.
    if (player == nullptr || player->FacebookId().empty()) {
        if (UIController* ui = WindowHelpers::Ui()) {
            ui->ShowFacebookConnectWindow();
        }
        return;
    }
    // A returning player: logged in again, no window and no reward.
    if (social != nullptr) {
        social->Login();
    } else {
        GameManager::LogEmptySlot("FacebookController", "Login");
    }
}

// The two reports are independent of each other and of the page: if either service is missing,
// that is logged and the help still opens.
void SettingsWindow::ShowHelp() {
    WindowHelpers::PlaySound("button_click");
    if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
        analytics->ReportOpenHelp();
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", "ReportOpenHelp");
    }
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        orvo->ReportOpenHelp();
    } else {
        GameManager::LogEmptySlot("OrvoManager", "ReportOpenHelp");
    }
    ShowWebViewHelp();
}

// Opens the help page unless a session is already running. Pressing the button again therefore
// adds no second set of subscriptions.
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
    // Set before Open is called, because CloseHelp returns at once while the pointer is null. A
    // close or refusal signalled during Open can then still end the session.
    webView = &view;
    // Subscribed ahead of Open so that a signal sent from inside it is not missed.
    helpLoaded_ =
        view.loaded.Subscribe([this](const std::string&, int status) { OnHelpLoaded(status); });
    helpClosed_ = view.closed.Subscribe([this](const std::string&) { CloseHelp(); });
    helpRefused_ =
        view.refused.Subscribe([this](const std::string&, const std::string&) { CloseHelp(); });
    // A failed Open ends the session here. If a refusal has ended it already, the second CloseHelp
    // finds a null pointer and does nothing.
    if (!view.Open(Config::HELP_URL())) {
        CloseHelp();
    }
}

// Any status but 200, such as 404, ends the session in the same way as a close or a refusal.
void SettingsWindow::OnHelpLoaded(int status) {
    if (status != 200) {
        CloseHelp();  // closed silently
    }
}

// Ends the session by dropping the three subscriptions and the pointer, after which IsHelpOpen is
// false and the help can be opened again. Several signals can lead here for one page, and the null
// check makes the later calls harmless.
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
    UIController* ui = WindowHelpers::Ui();
    // A missing UI controller and a missing intro end in the same branch, where the absence is
    // logged.
    if (::game::MapIntro* intro = ui != nullptr ? ui->MapIntro.Get() : nullptr) {
        intro->Show();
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

// Connects a button to a member function. The window is looked up through its Ref at the time of
// the press, so a button that outlives the window does nothing.
template <typename Method>
void Bind(engine::Button* button, const engine::Ref<SettingsWindow>& self, Method method) {
    button->SetListener([self, method] {
        if (SettingsWindow* w = self.Get()) {
            (w->*method)();
        }
    });
}

}  // namespace

// Builds the whole window in code and stores the controls that Fill updates later. The buttons
// stand in two columns at -320 and 320, with rows 120 apart: 75, -45, -165 and -285.
engine::GameObject* SettingsWindow::BuildTemplate(engine::Transform* parent) {
    WindowLook::Parts parts =
        WindowLook::Frame(parent, "SettingsWindow", "settings", true, {1300.0f, 900.0f});
    auto* window = parts.root->AddComponent<SettingsWindow>();
    engine::Ref<SettingsWindow> self(window);
    engine::Transform* panel = parts.panel;

    VolumeSliders::Look look;
    look.captionX = -330.0f;
    look.trackX = 150.0f;
    look.trackSize = {560.0f, 36.0f};
    look.trackColor = {0.80f, 0.72f, 0.60f, 1.0f};
    look.fillColor = WindowLook::PRIMARY_COLOR;
    look.handleSize = {44.0f, 52.0f};
    look.handleColor = WindowLook::TITLE_BAR_COLOR;
    look.greyWhenOff = true;
    window->BuildVolumeSliders(panel, look, 275.0f, 185.0f);

    const float left = -320.0f;
    const float right = 320.0f;
    engine::Button* social = WindowLook::PrimaryButton(panel, "FacebookButton", {}, {left, 75.0f});
    window->facebookButton = engine::Ref<engine::Button>(social);
    // The label is kept because its caption changes with the login state. The lookup relies on the
    // button having a child named "Label" that carries a Text.
    window->logInOutFacebookText = engine::Ref<engine::Text>(
        social->gameObject()->FindChild("Label")->GetComponent<engine::Text>());
    Bind(social, self, &SettingsWindow::FacebookLoginLogout);
    Bind(WindowLook::SecondaryButton(panel, "NotificationsButton", "notifications", {right, 75.0f}),
         self, &SettingsWindow::ShowNotifications);
    Bind(WindowLook::SecondaryButton(panel, "HelpButton", "help", {left, -45.0f}), self,
         &SettingsWindow::ShowHelp);
    Bind(WindowLook::SecondaryButton(panel, "IntroButton", "intro", {right, -45.0f}), self,
         &SettingsWindow::PlayIntro);
    Bind(WindowLook::SecondaryButton(panel, "RestoreButton", "restore", {left, -165.0f}), self,
         &SettingsWindow::ShowRestorePlayerStateWindow);
    Bind(WindowLook::SecondaryButton(panel, "LanguageButton", "language", {right, -165.0f}), self,
         &SettingsWindow::ShowLanguageChoice);
    Bind(WindowLook::SecondaryButton(panel, "CreditsButton", "credits", {left, -285.0f}), self,
         &SettingsWindow::ShowCredits);
    WindowLook::Label(panel, "FullscreenCaption", {230.0f, -285.0f}, {300.0f, 60.0f}, 40,
                      "fullscreen");
    engine::Image* fullscreenBox = WindowLook::Box(panel, "FullscreenToggle", {450.0f, -285.0f},
                                                   {70.0f, 70.0f}, WindowLook::SECONDARY_COLOR);
    auto* toggle = fullscreenBox->gameObject()->AddComponent<engine::Toggle>();
    engine::Image* check = WindowLook::Box(fullscreenBox->transform(), "Check", {0.0f, 0.0f},
                                           {44.0f, 44.0f}, WindowLook::PRIMARY_COLOR);
    // The mark lies on top of the box, so it must not take the click meant for the toggle beneath.
    check->raycastTarget = false;
    // The mark follows the toggle, which starts off.
    check->gameObject()->SetActive(toggle->isOn());
    toggle->graphic = engine::Ref<engine::Graphic>(check);
    // A change of the toggle goes straight to the stored full-screen setting, with no separate
    // step to confirm it.
    toggle->onValueChanged.Add([self](bool on) {
        if (SettingsWindow* w = self.Get()) {
            w->SwitchFullscreen(on);
        }
    });
    window->pcFullScreenToggle = engine::Ref<engine::Toggle>(toggle);

    // The bottom line: the version, then the player's whole game-server id.
    window->gameVersionText = engine::Ref<engine::Text>(
        WindowLook::Label(panel, "GameVersion", {-530.0f, -395.0f}, {200.0f, 50.0f}, 28));
    engine::Text* caption = WindowLook::Label(panel, "PlayerIdCaption", {-270.0f, -395.0f},
                                              {300.0f, 50.0f}, 28, "player_id");
    // Right-aligned here and left-aligned for the id, so the caption and the id meet and read as
    // one line whatever their lengths.
    caption->alignment = engine::TextAnchor::MiddleRight;
    window->playerIdCaption = engine::Ref<engine::Text>(caption);
    engine::Text* id = WindowLook::Label(panel, "PlayerId", {260.0f, -395.0f}, {720.0f, 50.0f}, 28);
    id->alignment = engine::TextAnchor::MiddleLeft;
    window->playerIdText = engine::Ref<engine::Text>(id);
    // The frame may come without a close button.
    if (parts.close != nullptr) {
        Bind(parts.close, self, &SettingsWindow::Close);
    }
    return parts.root;
}

}  // namespace game

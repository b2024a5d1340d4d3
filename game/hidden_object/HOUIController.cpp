/*
 * Offers the scene's interface actions through one registered object: the blend, the HUD canvas,
 * the start and mistake screens, the pause button and the windows. A window request usually
 * fetches the window from windowsCreator, fills in its data and pushes it to the WindowManager; if
 * the window is absent, the request is logged and dropped. Update polls the back key, which can
 * open the pause window, remove the top window or be ignored. The latest summary, failure and
 * challenge requests are also remembered here.
 */
#include "game/hidden_object/HOUIController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/FailureWindow.h"
#include "game/hidden_object/HOMistakeScreen.h"
#include "game/hidden_object/HOSceneExit.h"
#include "game/hidden_object/HOStartScreen.h"
#include "game/hidden_object/HOWindowsCreator.h"
#include "game/hidden_object/PauseWindow.h"
#include "game/hidden_object/SpecialItemWindow.h"
#include "game/hidden_object/SummaryWindow.h"
#include "game/loader/GameSceneLoader.h"
#include "game/progression/challenges/ChallengeManager.h"
#include "game/progression/challenges/ui/ChallengeSummaryWindow.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ui/ExternalShopWindow.h"
#include "game/story/dialog/DialogWindow.h"
#include "game/story/dialog/NewDialogWindow.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/windows/CompleteTutorialWindow.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/MobileBlurBlend.h"
#include "game/ui/WindowManager.h"

#include <string_view>

namespace game {

namespace {

// Without a WindowManager the window is not shown and the request is lost, leaving a log entry.
// Callers are not told.
void Push(IWindow* window) {
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        windows->AddWindow(window);
    } else {
        GameManager::LogEmptySlot("WindowManager", "AddWindow");
    }
}

void LogAbsent(std::string_view call, std::string_view window) {
    engine::Log::Debug("{} skipped: scene 3 has no {}", call, window);
}

}  // namespace

void HOUIController::Awake() {
    // Other code, such as the start screen, finds this object through the GameManager slot, so its
    // calls have no effect on the interface before this runs.
    GameManager::Register(GameManager::HOUIController, this);
}

void HOUIController::ShowBlend() {
    // The references to scene objects may be empty. This method and the ones like it then do
    // nothing and log nothing.
    if (MobileBlurBlend* blend = blurBlend.Get()) {
        blend->Activate();
    }
}

void HOUIController::HideBlend() {
    if (MobileBlurBlend* blend = blurBlend.Get()) {
        blend->Deactivate();
    }
}

void HOUIController::SetHUDVisibility(bool value) {
    // The canvas stops drawing and taking taps; the timer and the reel on it
    // keep running.
    if (engine::Canvas* canvas = hudCanvas.Get()) {
        canvas->SetEnabled(value);
    }
}

bool HOUIController::IsHUDVisible() const {
    engine::Canvas* canvas = hudCanvas.Get();
    // Covers both ways the HUD can be off: the canvas component disabled by SetHUDVisibility, or
    // its object inactive in the scene.
    return canvas != nullptr && canvas->isActiveAndEnabled();
}

void HOUIController::ShowStartScreen() {
    if (HOStartScreen* screen = hoStartScreen.Get()) {
        screen->Show();
    }
}

void HOUIController::ForceHideStartScreen() {
    if (HOStartScreen* screen = hoStartScreen.Get()) {
        screen->ForceHide();
    }
}

void HOUIController::ShowMistakeScreen() {
    if (HOMistakeScreen* screen = hoMistakeScreen.Get()) {
        screen->Show();
    }
}

void HOUIController::HideMistakeScreen() {
    if (HOMistakeScreen* screen = hoMistakeScreen.Get()) {
        screen->Hide();
    }
}

bool HOUIController::IsMistakeScreenShowed() const {
    HOMistakeScreen* screen = hoMistakeScreen.Get();
    // A missing mistake screen counts as not shown, so it does not block the back key.
    return screen != nullptr && screen->IsShowed();
}

void HOUIController::HidePauseButton() {
    if (engine::GameObject* button = pauseButton.Get()) {
        button->SetActive(false);
    }
}

void HOUIController::ShowPauseButton() {
    if (engine::GameObject* button = pauseButton.Get()) {
        button->SetActive(true);
    }
}

bool HOUIController::IsPauseButtonShown() const {
    engine::GameObject* button = pauseButton.Get();
    // Reads the button's own switch, not what is on screen: it can be true while the HUD canvas is
    // disabled.
    return button != nullptr && button->activeSelf();
}

void HOUIController::ShowPauseWindow() {
    BaseWindow* window =
        windowsCreator ? windowsCreator->Get(HOWindowsCreator::Window::PauseWindow) : nullptr;
    if (window == nullptr) {
        LogAbsent("ShowPauseWindow", "PauseWindow");
        return;
    }
    Push(window);
}

void HOUIController::ShowSummaryWindow(const ScoreData& scoreData, const RewardObject& rewardsData,
                                       const std::string& specialItemId, bool isSpecialItem,
                                       bool isScoreRecord) {
    // Stored before the window is looked up, so the request is remembered even when there is no
    // window to show it.
    lastSummary_ =
        SummaryRequest{scoreData, rewardsData, specialItemId, isSpecialItem, isScoreRecord};
    ::game::SummaryWindow* window = SummaryWindow();
    if (window == nullptr) {
        LogAbsent("ShowSummaryWindow", "SummaryWindow");
        return;
    }
    // The window gets its data before it is pushed, so it is not put on the stack with the
    // contents of an earlier play.
    window->Create(scoreData, rewardsData, specialItemId, isSpecialItem, isScoreRecord);
    Push(window);
}

void HOUIController::ShowSpecialItemWindow(const std::string& specialItemId, HoType::Type hoType) {
    SpecialItemWindow* window = windowsCreator ? windowsCreator->SpecialItemWindow() : nullptr;
    if (window == nullptr) {
        LogAbsent("ShowSpecialItemWindow", "SpecialItemWindow");
        return;
    }
    window->Create(specialItemId, hoType);
    Push(window);
}

void HOUIController::ShowNewDialogWindow() {
    NewDialogWindow* window = windowsCreator ? windowsCreator->NewDialogWindow() : nullptr;
    if (window == nullptr) {
        LogAbsent("ShowNewDialogWindow", "NewDialogWindow");
        return;
    }
    window->StartBackgroundAnimation();
    Push(window);
}

void HOUIController::ShowFailureWindow(int32_t challengeType) {
    // Remembered first, as with the summary, so the value is kept even if the call ends at the
    // test below.
    lastFailure_ = challengeType;
    ::game::FailureWindow* window = FailureWindow();
    if (window == nullptr) {
        LogAbsent("ShowFailureWindow", "FailureWindow");
        return;
    }
    window->SetChallengeType(challengeType);
    Push(window);
}

// The shop, ad and social windows are the scene factory's own instances.
void HOUIController::ShowEnergyWindow() {
    PushCreated(HOWindowsCreator::Window::EnergyWindow, "ShowEnergyWindow", "EnergyWindow");
}

void HOUIController::ShowExternalShopWindow(int32_t tab, int32_t minValue) {
    ::game::ExternalShopWindow* window = ExternalShopWindow();
    WindowManager* windows = GameManager::WindowManager.Get();
    // The manager is tested here as well because the check for the top window below uses it
    // directly.
    if (window == nullptr || windows == nullptr) {
        LogAbsent("ShowExternalShopWindow", "ExternalShopWindow");
        return;
    }
    // The cast does not check the range, so callers must pass a tab number that is a valid
    // category.
    const auto category = static_cast<ShopItem::Category>(tab);
    // A shop already on top is not pushed a second time. It takes the new minimum with category
    // NONE, and ChangeTab then moves it to the requested tab. A shop that is not on top gets the
    // category through SetData and is pushed.
    if (windows->IsLastWindow(window)) {
        window->SetData(ShopItem::Category::NONE, minValue);
        window->ChangeTab(category);
        return;
    }
    window->SetData(category, minValue);
    Push(window);
}

::game::ExternalShopWindow* HOUIController::ExternalShopWindow() const {
    // Get returns the base type. If the created window is of another type the cast gives null,
    // which the caller treats like an absent window.
    return windowsCreator ? dynamic_cast<::game::ExternalShopWindow*>(
                                windowsCreator->Get(HOWindowsCreator::Window::ExternalShopWindow))
                          : nullptr;
}

void HOUIController::ShowMainShopWindow(int32_t tab, int32_t minValue) {
    // Both shop calls lead to the same window in this scene.
    ShowExternalShopWindow(tab, minValue);
}

void HOUIController::ShowAdEnergyWindow() {
    PushCreated(HOWindowsCreator::Window::AdEnergyWindow, "ShowAdEnergyWindow", "AdEnergyWindow");
}

void HOUIController::ShowNoAdWindow() {
    PushCreated(HOWindowsCreator::Window::NoAdWindow, "ShowNoAdWindow", "NoAdWindow");
}

void HOUIController::ShowFacebookConnectHOWindow() {
    PushCreated(HOWindowsCreator::Window::FacebookConnectHOWindow, "ShowFacebookConnectHOWindow",
                "FacebookConnectHOWindow");
}

void HOUIController::ShowAdEnergyForAdWindow() {
    PushCreated(HOWindowsCreator::Window::AdEnergyForAdWindow, "ShowAdEnergyForAdWindow",
                "AdEnergyForAdWindow");
}

void HOUIController::ShowCompleteTutorialWindow() {
    // This window comes from its own reference and not from windowsCreator. It is shown directly,
    // without going through Push.
    if (CompleteTutorialWindow* window = completeTutorialWindow.Get()) {
        window->Show();
    } else {
        LogAbsent("ShowCompleteTutorialWindow", "CompleteTutorialWindow");
    }
}

// The shared path for windows that need no data before they are shown. The two strings serve the
// log line alone.
void HOUIController::PushCreated(HOWindowsCreator::Window which, std::string_view call,
                                 std::string_view name) {
    BaseWindow* window = windowsCreator ? windowsCreator->Get(which) : nullptr;
    if (window == nullptr) {
        LogAbsent(call, name);
        return;
    }
    Push(window);
}

::game::PauseWindow* HOUIController::PauseWindow() const {
    return windowsCreator ? windowsCreator->PauseWindow() : nullptr;
}

::game::SummaryWindow* HOUIController::SummaryWindow() const {
    return windowsCreator ? windowsCreator->SummaryWindow() : nullptr;
}

::game::FailureWindow* HOUIController::FailureWindow() const {
    return windowsCreator ? windowsCreator->FailureWindow() : nullptr;
}

void HOUIController::Update() {
    HandleBackKey();
}

// The tests go from what blocks the key outright to what the window stack decides. Each one that
// applies ends the handling, so moving a test changes which rule wins.
void HOUIController::HandleBackKey() {
    if (!engine::Input::GetBackKeyDown()) {
        return;
    }
    HOStartScreen* start = hoStartScreen.Get();
    // The start and mistake screens are not looked up on the window stack, so they need their own
    // test. Without it the key would open the pause window over them.
    if ((start != nullptr && start->gameObject()->activeInHierarchy()) || IsMistakeScreenShowed()) {
        return;
    }
    if (GameManager::DisableBackButton) {
        return;
    }
    if (NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get()) {
        // The key does nothing until the whole tutorial is completed. A missing tutorial manager
        // is logged and does not block it.
        if (!tutorial->IsAllCompleted()) {
            return;
        }
    } else {
        GameManager::LogEmptySlot("NewTutorialManager", "IsAllCompleted");
    }
    WindowManager* windows = GameManager::WindowManager.Get();
    if (windows == nullptr) {
        GameManager::LogEmptySlot("WindowManager", "HasWindows");
        return;
    }
    // With no window open the key means pause. With one open it goes on to the top window, so a
    // second press can close the pause window again.
    if (!windows->HasWindows()) {
        ShowPauseWindow();
        return;
    }
    IWindow* top = windows->CurrentWindow();
    // These windows cannot be dismissed with the key. The ::game:: prefix is needed because the
    // member function SummaryWindow hides the type of the same name inside this class.
    if (dynamic_cast<::game::SummaryWindow*>(top) != nullptr ||
        dynamic_cast<DialogWindow*>(top) != nullptr) {
        return;
    }
    // This window is recognised by its name and not by its type. A partial match is enough, so a
    // name with something added before or after it is covered too.
    if (windows->GetLastWindowName().find("NewDialogWindow") != std::string::npos) {
        return;
    }
    // Popped directly: the window's own close does not run, so a popped
    // failure window does not return to the map.
    windows->RemoveWindow();
}

void HOUIController::ShowChallengeSummaryWindow(int32_t challengeType, int32_t currentScore,
                                                int32_t oldScore, int32_t newScore) {
    // Kept before the lookup, like the other two remembered requests, so it survives a missing
    // window.
    lastChallengeSummary_ =
        ChallengeSummaryRequest{challengeType, currentScore, oldScore, newScore};
    ::game::ChallengeSummaryWindow* window =
        windowsCreator ? windowsCreator->ChallengeSummaryWindow() : nullptr;
    if (window == nullptr) {
        LogAbsent("ShowChallengeSummaryWindow", "ChallengeSummaryWindow");
        return;
    }
    window->SetData(static_cast<ChallengeManager::ChallengeType>(challengeType), currentScore,
                    oldScore, newScore);
    Push(window);
}

void HOUIController::HideForegroundCanvas() {
    if (engine::GameObject* canvas = foregroundCanvas.Get()) {
        // Switches off the whole canvas object, unlike SetHUDVisibility, which disables a
        // component. Nothing in this class switches it on again.
        canvas->SetActive(false);
    }
}

void HOUIController::ShowLoadingScreen(int32_t sceneId) {
    // Without a loader the call ends silently, so callers cannot take it as proof that the overlay
    // is up.
    if (GameSceneLoader* loader = gameSceneLoader.Get()) {
        loader->ShowLoadingScreen(sceneId);
    }
}

}  // namespace game

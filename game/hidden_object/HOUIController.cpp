#include "game/hidden_object/HOUIController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOMistakeScreen.h"
#include "game/hidden_object/HOStartScreen.h"
#include "game/hidden_object/HOWindowsCreator.h"
#include "game/story/dialog/NewDialogWindow.h"
#include "game/hidden_object/SpecialItemWindow.h"
#include "game/loader/GameSceneLoader.h"
#include "game/story/dialog/NewDialogWindow.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/MobileBlurBlend.h"
#include "game/ui/WindowManager.h"

#include <string_view>

namespace game {

namespace {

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
    GameManager::Register(GameManager::HOUIController, this);
}

void HOUIController::ShowBlend() {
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
    lastSummary_ =
        SummaryRequest{scoreData, rewardsData, specialItemId, isSpecialItem, isScoreRecord};
    // SummaryWindow.Create(scoreData, rewardsData, specialItemId, isSpecialItem,
    // isScoreRecord) and its push, once the summary window is built.
    LogAbsent("ShowSummaryWindow", "SummaryWindow");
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

void HOUIController::ShowFacebookConnectHOWindow() {
    BaseWindow* window =
        windowsCreator ? windowsCreator->Get(HOWindowsCreator::Window::FacebookConnectHOWindow)
                       : nullptr;
    if (window == nullptr) {
        LogAbsent("ShowFacebookConnectHOWindow", "FacebookConnectHOWindow");
        return;
    }
    Push(window);
}

void HOUIController::ShowFailureWindow(int32_t challengeType) {
    lastFailure_ = challengeType;
    // FailureWindow takes the challenge type and is pushed once it is built.
    LogAbsent("ShowFailureWindow", "FailureWindow");
}

void HOUIController::ShowChallengeSummaryWindow(int32_t challengeType, int32_t currentScore,
                                                int32_t oldScore, int32_t newScore) {
    // ChallengeSummaryWindow.SetData(challengeType, currentScore, oldScore,
    // newScore) and its push, once challenges are built.
    engine::Log::Debug("challenge summary {} ({} / {} / {}) skipped: scene 3 has none",
                       challengeType, currentScore, oldScore, newScore);
}

void HOUIController::HideForegroundCanvas() {
    if (engine::GameObject* canvas = foregroundCanvas.Get()) {
        canvas->SetActive(false);
    }
}

void HOUIController::ShowLoadingScreen(int32_t sceneId) {
    if (GameSceneLoader* loader = gameSceneLoader.Get()) {
        loader->ShowLoadingScreen(sceneId);
    }
}

}  // namespace game

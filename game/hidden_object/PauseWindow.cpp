/*
 * Freezes the hidden-object scene while its volume sliders are on screen, then either returns to
 * the play or abandons it for the map. Show and Hide mirror each other: one puts away the hint
 * panel and the item camera, raises the blend and stops time, the other undoes each of these and
 * saves the preferences. The close button goes through Close into Resume, which asks for the
 * window's removal. Quit calls none of them, so it restores the time scale itself before the map
 * is loaded.
 */
#include "game/hidden_object/PauseWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioManager.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOSceneExit.h"
#include "game/hidden_object/HOSceneLogic.h"
#include "game/hidden_object/HOUIController.h"
#include "game/hidden_object/HoCamera.h"
#include "game/progression/challenges/ChallengeManager.h"
#include "game/save/PlayerGamePrefs.h"
#include "game/save/PlayerManager.h"
#include "game/tools/DebugController.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowLook.h"

#include <string>

namespace game {

namespace {

constexpr int32_t kNoChallenge = 2;

// Gives null when the AssetManager slot is empty.
engine::SpritePtr UiSprite(const char* name) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    return assets != nullptr ? assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS, name)
                             : nullptr;
}

}  // namespace

void PauseWindow::Show() {
    BaseWindow::Show();
    HOSceneLogic* logic = GameManager::HOSceneLogic.Get();
    if (logic != nullptr) {
        logic->SetHintPanelVisibility(false);
        if (HoCamera* camera = logic->HoCamera()) {
            camera->DeactivateItemCamera();
        }
    }
    gameObject()->SetActive(true);
    if (HOUIController* ui = GameManager::HOUIController.Get()) {
        ui->ShowBlend();
    }
    Create();
    StopTime();
}

// Runs on every Show, so the sliders are filled again at each opening and not only when the
// template is built.
void PauseWindow::Create() {
    FillVolumeSliders();
}

void PauseWindow::Hide() {
    BaseWindow::Hide();
    // The volumes set in this window are written out here, once per closing. Only a missing
    // PlayerManager is logged; a player without preferences is passed over silently.
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        if (PlayerGamePrefs* prefs = player->GetPlayerGamePrefs()) {
            prefs->Save();
        }
    } else {
        GameManager::LogEmptySlot("PlayerManager", "PlayerGamePrefs.Save");
    }
    gameObject()->SetActive(false);
    if (HOUIController* ui = GameManager::HOUIController.Get()) {
        ui->HideBlend();
    }
    // Undoes the StopTime of Show; without it the scene would come back with its time scale still
    // at 0.
    StartTime();
    if (HOSceneLogic* logic = GameManager::HOSceneLogic.Get()) {
        // The release that closed the window is not a tap on the picture.
        logic->SetWasWindowClosed(true);
        if (HoCamera* camera = logic->HoCamera()) {
            camera->ShowItemCamera();
        }
        logic->SetHintPanelVisibility(true);
    }
}

// Ends in the same Resume as the resume button, so both ways out play the click and remove the
// window alike.
void PauseWindow::Close() {
    BaseWindow::Close();
    Resume();
}

void PauseWindow::Resume() {
    HOSceneExit::PlaySound("button_click");
    WindowHelpers::RemoveWindow();
}

void PauseWindow::Quit() {
    // The window stays drawn after the stack is emptied; a second press must
    // not start a second load.
    if (GameManager::DisableBackButton) {
        return;
    }
    engine::Input::SetMultiTouchEnabled(true);
    const HOSceneLogic* logic = GameManager::HOSceneLogic.Get();
    // Only a challenge play keeps its combo multiplier on quitting. Without scene logic the play
    // counts as an ordinary one and the multiplier drops to 0.
    if (logic == nullptr || !logic->IsChallengePlay()) {
        GameManager::ComboMultiplier = 0;
    }
    GameManager::OpenChallengeWindow = kNoChallenge;
    if (ChallengeManager* challenges = GameManager::ChallengeManager.Get()) {
        challenges->DisableChallenge();
    } else {
        GameManager::LogEmptySlot("ChallengeManager", "DisableChallenge");
    }
    HOSceneExit::PlaySound("button_click");
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->ResetTimes();
    }
    // Set before the load begins: this is the flag tested at the top, so a second press returns
    // there. PayReplay of the end windows refuses on the same flag.
    GameManager::DisableBackButton = true;
    HOSceneExit::DisableInput();
    // The pause left the time scale at 0, and it belongs to the engine, not to this window, so it
    // has to be back at 1 before leaving.
    StartTime();
    // Nothing is saved or refunded: the energy paid to start stays spent.
    HOSceneExit::DropLocationAndLoadMap();
}

void PauseWindow::OnEnable() {
    ListenToVolumeSliders();
}

void PauseWindow::OnDisable() {
    StopListeningToVolumeSliders();
}

void PauseWindow::OnMusicTurnedUp() {
    if (HOSceneLogic* logic = GameManager::HOSceneLogic.Get()) {
        logic->StartHOMusic();
    }
}

void PauseWindow::OnSliderFinishPlaySound() {
    HOSceneExit::PlaySound("combo");
}

void PauseWindow::StartTime() {
    engine::Time::SetTimeScale(1.0);
}

void PauseWindow::StopTime() {
    engine::Time::SetTimeScale(0.0);
}

// Acts on the fifth press only: the counter starts at 0, presses one to four see 0 to 3, and the
// fifth sees 4 and selects all items. The count goes on rising, so the sixth press and those after
// it do nothing.
void PauseWindow::DebugHelper() {
    if (debugHelperCounter == DEBUG_HELPER_PRESSES - 1) {
        if (HOSceneLogic* logic = GameManager::HOSceneLogic.Get()) {
            logic->SelectAllItems();
        }
    }
    ++debugHelperCounter;
}

namespace {

// The listener holds a Ref and looks the window up at each press, so a press that comes after the
// window is gone does nothing instead of calling through a dead pointer.
template <typename Method>
void Bind(engine::Button* button, const engine::Ref<PauseWindow>& self, Method method) {
    button->SetListener([self, method] {
        if (PauseWindow* w = self.Get()) {
            (w->*method)();
        }
    });
}

}  // namespace

engine::GameObject* PauseWindow::BuildTemplate(engine::Transform* parent) {
    WindowLook::Parts parts =
        WindowLook::Frame(parent, "PauseWindow", "pause", true, {1000.0f, 700.0f});
    auto* window = parts.root->AddComponent<PauseWindow>();
    engine::Ref<PauseWindow> self(window);
    Bind(parts.close, self, &PauseWindow::Close);
    window->activeFillSprite = UiSprite("progress_fill");
    window->inactiveFillSprite = UiSprite("progress_bar");
    window->activeHandleSprite = UiSprite("button_green");
    window->inactiveHandleSprite = UiSprite("grey_button");

    VolumeSliders::Look look;
    look.captionX = -300.0f;
    look.captionFont = 44;
    look.captionBold = true;
    look.trackX = 120.0f;
    look.trackSize = {480.0f, 36.0f};
    look.trackColor = engine::Color::White();
    look.trackSprite = "progress_bar";
    look.sliced = true;
    look.handleSize = {56.0f, 64.0f};
    window->BuildVolumeSliders(parts.panel, look, 140.0f, 30.0f);

    Bind(WindowLook::PrimaryButton(parts.panel, "ResumeButton", "resume", {-200.0f, -180.0f}), self,
         &PauseWindow::Resume);
    Bind(WindowLook::SecondaryButton(parts.panel, "QuitButton", "quit", {200.0f, -180.0f}), self,
         &PauseWindow::Quit);

    // The testing aid: an invisible corner of the panel, there only with the debug tools.
    engine::Image* debug = WindowLook::Box(parts.panel, "DebugHelperButton", {-440.0f, -290.0f},
                                           {100.0f, 100.0f}, {0.0f, 0.0f, 0.0f, 0.0f});
    Bind(debug->gameObject()->AddComponent<engine::Button>(), self, &PauseWindow::DebugHelper);
    // Decided once, while the template is built; turning the debug tools on later does not reveal
    // this button.
    debug->gameObject()->SetActive(DebugController::IsEnabled());
    return parts.root;
}

}  // namespace game

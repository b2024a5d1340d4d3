/*
 * Shows the panel that precedes a search and hands control to the play once it is tapped. Show
 * covers the picture, hides the HUD and settles the postprocess type and the first-time flag,
 * which FinishHide later uses for the opening animation. A tap goes through Hide, HideWithDelay
 * and a waiting routine to FinishHide, which lifts the blend, starts the game and the tutorial,
 * and switches the object off. The hiding_ flag marks the stretch between the tap and that end.
 */
#include "game/hidden_object/HOStartScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOSceneLogic.h"
#include "game/hidden_object/HOUIController.h"
#include "game/hidden_object/HoCamera.h"
#include "game/hidden_object/LocationNameSetter.h"
#include "game/hidden_object/PostprocessController.h"
#include "game/localization/LanguageManager.h"
#include "game/save/PlayerManager.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/steps/TutorialStep2Controller.h"
#include "game/tutorial/steps/TutorialStep9Controller.h"
#include "game/ui/WindowLook.h"

#include <string>

namespace game {

namespace {

// Gives null when the scene logic, its camera or the controller is absent, so callers test one
// pointer instead of the whole chain.
PostprocessController* Postprocess() {
    HOSceneLogic* logic = GameManager::HOSceneLogic.Get();
    HoCamera* camera = logic != nullptr ? logic->HoCamera() : nullptr;
    return camera != nullptr ? camera->GetPostprocessController() : nullptr;
}

void Dress(engine::Image* image, const char* spriteName) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    engine::SpritePtr sprite =
        assets != nullptr ? assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS, spriteName)
                          : nullptr;
    // Without a sprite the image keeps the flat colour it was created with. With one, the colour
    // is reset to white so that the box's colour does not remain on it.
    if (sprite) {
        image->SetSprite(std::move(sprite));
        image->SetType(engine::Image::Type::Sliced);
        image->SetColor(engine::Color::White());
    }
}

}  // namespace

void HOStartScreen::Show() {
    gameObject()->SetActive(true);
    // Switching the object off ends a running hide routine before it can clear the flag, so a
    // screen shown again has to start with it cleared or taps would be ignored.
    hiding_ = false;
    HOUIController* ui = GameManager::HOUIController.Get();
    if (ui != nullptr) {
        ui->ShowBlend();
        ui->SetHUDVisibility(false);
    }
    HOSceneLogic* logic = GameManager::HOSceneLogic.Get();
    const Location* location = logic != nullptr ? logic->CurrentLocation() : nullptr;
    // A challenge play gets the default look and no first-time animation, whatever the location's
    // record and the player's score say.
    if (logic != nullptr && logic->IsChallengePlay()) {
        postprocessType = Location::PostprocessType::Default;
        firstTimeAnimation = false;
    } else {
        postprocessType =
            location != nullptr ? location->postprocessType : Location::PostprocessType::Default;
        // The total stays 0 without a PlayerManager, so the location then counts as played for the
        // first time.
        int32_t total = 0;
        if (PlayerManager* player = GameManager::PlayerManager.Get()) {
            total = player->GetTotalScore(GameManager::MapId, GameManager::SectorId,
                                          GameManager::LocationId);
        }
        firstTimeAnimation = total <= 0;
    }
    if (PostprocessController* post = Postprocess()) {
        post->Activate(postprocessType);
    }
    if (engine::Text* text = itemsText.Get(); text != nullptr && logic != nullptr) {
        // The word falls back to the key itself when there is no LanguageManager. An item count of
        // 12 then reads "items: 12".
        std::string title = "items";
        if (LanguageManager* language = GameManager::LanguageManager.Get()) {
            title = language->GetLockit("items");
        }
        text->SetText(title + ": " + std::to_string(logic->itemCount));
    }
}

void HOStartScreen::Hide() {
    HideWithDelay(HIDE_DELAY);
}

void HOStartScreen::HideWithDelay(float delay) {
    // A second tap while the first one's delay runs starts nothing more.
    if (hiding_ || !gameObject()->activeInHierarchy()) {
        return;
    }
    // Set before the wait begins, so that calls arriving during the delay stop at the test above.
    hiding_ = true;
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound("button_close");
    }
    StartRoutine(HideRoutine(delay));
}

engine::Routine HOStartScreen::HideRoutine(float delay) {
    co_await engine::Wait(delay);
    FinishHide();
}

// Both managers are looked up once and tested separately, so a missing one skips its own steps and
// the rest still run. StartGame comes before the HUD is switched back on and before the state
// becomes Play.
void HOStartScreen::FinishHide() {
    HOUIController* ui = GameManager::HOUIController.Get();
    HOSceneLogic* logic = GameManager::HOSceneLogic.Get();
    if (ui != nullptr) {
        ui->HideBlend();
    }
    if (logic != nullptr) {
        logic->StartGame(true);
    }
    if (ui != nullptr) {
        ui->SetHUDVisibility(true);
    }
    if (logic != nullptr) {
        logic->SetCurrentHoState(HOSceneLogic::HOGameState::Play);
        if (HoCamera* camera = logic->HoCamera()) {
            camera->OffUpdateBlur();
        }
    }
    if (NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get()) {
        tutorial->InitOnHO();
        // Step 2 starts when step 1 is done and step 2 is not, so a player who has finished it
        // does not get it again.
        if (tutorial->IsTutorialCompleted("step1") && tutorial->Step2 &&
            !tutorial->IsTutorialCompleted("step2")) {
            if (ui != nullptr) {
                ui->HidePauseButton();
            }
            tutorial->Step2->StartStep();
        }
        // The pause button stays hidden until step 9 is completed. SetHUDVisibility above switches
        // the canvas and not the button, so it does not undo this.
        if (!tutorial->IsTutorialCompleted(TutorialStep9Controller::GetIdStatic()) &&
            ui != nullptr) {
            ui->HidePauseButton();
        }
    } else {
        GameManager::LogEmptySlot("NewTutorialManager", "InitOnHO");
    }
    if (PostprocessController* post = Postprocess()) {
        // Uses the type and flag stored by Show, so the animation matches the look that was
        // activated there.
        post->Animate(postprocessType, firstTimeAnimation);
    }
    hiding_ = false;
    // Last: switching the object off ends this routine.
    gameObject()->SetActive(false);
}

void HOStartScreen::ForceHide() {
    // Stopping the pending routine means FinishHide does not run: the game is not started, and the
    // blend and HUD stay as Show left them. A caller that needs them changed must do it itself.
    StopAllRoutines();
    hiding_ = false;
    gameObject()->SetActive(false);
}

engine::GameObject* HOStartScreen::BuildTemplate(engine::Transform* parent) {
    engine::RectTransform* root = engine::RectTransform::Create(OBJECT_NAME, parent);
    root->StretchToParent();
    // The whole screen takes the tap.
    auto* catcher = root->gameObject()->AddComponent<engine::Image>();
    // Fully transparent, so the image is there to receive taps and not to be seen.
    catcher->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    auto* screen = root->gameObject()->AddComponent<HOStartScreen>();
    auto* button = root->gameObject()->AddComponent<engine::Button>();
    // The callback holds a Ref instead of the raw pointer and tests it on each click, so a tap
    // after the screen is gone does nothing.
    engine::Ref<HOStartScreen> self(screen);
    button->onClick.Add([self] {
        if (HOStartScreen* s = self.Get()) {
            s->Hide();
        }
    });

    engine::Image* panel =
        WindowLook::Box(root, "Panel", {0.0f, 40.0f}, {900.0f, 560.0f}, WindowLook::PANEL_COLOR);
    Dress(panel, "window_frame");
    // The panel, the title bar and the play label are pictures without a button. They let taps
    // through to the root, so tapping the green label is the same as tapping elsewhere on the
    // screen.
    panel->raycastTarget = false;
    engine::Image* bar = WindowLook::Box(panel->transform(), "TitleBar", {0.0f, 190.0f},
                                         {844.0f, 104.0f}, WindowLook::TITLE_BAR_COLOR);
    bar->raycastTarget = false;
    engine::Text* name =
        WindowLook::Label(bar->transform(), "LocationName", {0.0f, 0.0f}, {800.0f, 100.0f}, 56);
    name->SetColor(engine::Color::White());
    name->SetBold(true);
    name->gameObject()->AddComponent<LocationNameSetter>();
    engine::Text* items =
        WindowLook::Label(panel->transform(), "ItemsText", {0.0f, 30.0f}, {800.0f, 90.0f}, 50);
    screen->itemsText = engine::Ref<engine::Text>(items);

    engine::Image* play = WindowLook::Box(panel->transform(), "PlayLabel", {0.0f, -150.0f},
                                          WindowLook::BUTTON_SIZE, WindowLook::PRIMARY_COLOR);
    Dress(play, "button_green");
    play->raycastTarget = false;
    engine::Text* playText = WindowLook::Label(play->transform(), "Label", {0.0f, 0.0f},
                                               WindowLook::BUTTON_SIZE, 44, "start_game");
    playText->SetColor(engine::Color::White());
    playText->SetBold(true);
    // The template waits switched off until Show activates it.
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

}  // namespace game

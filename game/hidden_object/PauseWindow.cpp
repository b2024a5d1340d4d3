#include "game/hidden_object/PauseWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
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

void PauseWindow::Create() {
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
    // Once each, as a change would: the looks follow the values.
    SetSliderLook(sfx, fxFillImage.Get(), fxHandleImage.Get(), soundFXText.Get());
    SetSliderLook(music, musicFillImage.Get(), musicHandleImage.Get(), musicText.Get());
    if (audio != nullptr) {
        audio->SetVolume(AudioManager::SfxVolume, sfx);
        audio->SetVolume(AudioManager::MusicVolume, music);
    }
}

void PauseWindow::Hide() {
    BaseWindow::Hide();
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
    GameManager::DisableBackButton = true;
    HOSceneExit::DisableInput();
    StartTime();
    // Nothing is saved or refunded: the energy paid to start stays spent.
    HOSceneExit::DropLocationAndLoadMap();
}

void PauseWindow::OnEnable() {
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

void PauseWindow::OnDisable() {
    fxChanged_.Reset();
    fxReleased_.Reset();
    musicChanged_.Reset();
}

void PauseWindow::SetSliderLook(float value, engine::Image* fill, engine::Image* handle,
                                engine::Text* caption) const {
    const bool active = value > 0.0f;
    if (fill != nullptr) {
        fill->SetSprite(active ? activeFillSprite : inactiveFillSprite);
    }
    if (handle != nullptr) {
        handle->SetSprite(active ? activeHandleSprite : inactiveHandleSprite);
    }
    if (caption != nullptr) {
        caption->SetColor(active ? activeColor : inactiveColor);
    }
}

void PauseWindow::OnSoundFXVolumeChange(float value) {
    SetSliderLook(value, fxFillImage.Get(), fxHandleImage.Get(), soundFXText.Get());
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->SetVolume(AudioManager::SfxVolume, value);
    }
}

void PauseWindow::OnMusicVolumeChange(float value) {
    SetSliderLook(value, musicFillImage.Get(), musicHandleImage.Get(), musicText.Get());
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->SetVolume(AudioManager::MusicVolume, value);
    }
    if (value > 0.0f) {
        if (HOSceneLogic* logic = GameManager::HOSceneLogic.Get()) {
            logic->StartHOMusic();
        }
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

void PauseWindow::DebugHelper() {
    if (debugHelperCounter == DEBUG_HELPER_PRESSES - 1) {
        if (HOSceneLogic* logic = GameManager::HOSceneLogic.Get()) {
            logic->SelectAllItems();
        }
    }
    ++debugHelperCounter;
}

namespace {

struct SliderParts {
    engine::Slider* slider = nullptr;
    engine::Image* fill = nullptr;
    engine::Image* handle = nullptr;
    engine::Text* caption = nullptr;
};

SliderParts MakeSlider(engine::Transform* panel, const char* name, std::string_view lockitId,
                       float y) {
    SliderParts parts;
    parts.caption = WindowLook::Label(panel, std::string(name) + "Caption", {-300.0f, y},
                                      {300.0f, 60.0f}, 44, lockitId);
    parts.caption->SetBold(true);
    engine::Image* track =
        WindowLook::Box(panel, name, {120.0f, y}, {480.0f, 36.0f}, engine::Color::White());
    if (engine::SpritePtr s = UiSprite("progress_bar")) {
        track->SetSprite(std::move(s));
        track->SetType(engine::Image::Type::Sliced);
    }
    parts.slider = track->gameObject()->AddComponent<engine::Slider>();
    engine::RectTransform* fill = engine::RectTransform::Create("Fill", track->transform());
    fill->SetSizeDelta({0.0f, 0.0f});
    parts.fill = fill->gameObject()->AddComponent<engine::Image>();
    parts.fill->SetType(engine::Image::Type::Sliced);
    parts.fill->raycastTarget = false;
    engine::RectTransform* handle = engine::RectTransform::Create("Handle", track->transform());
    handle->SetSizeDelta({56.0f, 64.0f});
    parts.handle = handle->gameObject()->AddComponent<engine::Image>();
    parts.handle->SetType(engine::Image::Type::Sliced);
    parts.handle->raycastTarget = false;
    parts.slider->fillRect = engine::Ref<engine::RectTransform>(fill);
    parts.slider->handleRect = engine::Ref<engine::RectTransform>(handle);
    return parts;
}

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

    SliderParts fx = MakeSlider(parts.panel, "SoundFXSlider", "sound", 140.0f);
    SliderParts music = MakeSlider(parts.panel, "MusicSlider", "music", 30.0f);
    window->soundFXSlider = engine::Ref<engine::Slider>(fx.slider);
    window->fxFillImage = engine::Ref<engine::Image>(fx.fill);
    window->fxHandleImage = engine::Ref<engine::Image>(fx.handle);
    window->soundFXText = engine::Ref<engine::Text>(fx.caption);
    window->musicSlider = engine::Ref<engine::Slider>(music.slider);
    window->musicFillImage = engine::Ref<engine::Image>(music.fill);
    window->musicHandleImage = engine::Ref<engine::Image>(music.handle);
    window->musicText = engine::Ref<engine::Text>(music.caption);

    Bind(WindowLook::PrimaryButton(parts.panel, "ResumeButton", "resume", {-200.0f, -180.0f}), self,
         &PauseWindow::Resume);
    Bind(WindowLook::SecondaryButton(parts.panel, "QuitButton", "quit", {200.0f, -180.0f}), self,
         &PauseWindow::Quit);

    // The testing aid: an invisible corner of the panel, there only with the debug tools.
    engine::Image* debug = WindowLook::Box(parts.panel, "DebugHelperButton", {-440.0f, -290.0f},
                                           {100.0f, 100.0f}, {0.0f, 0.0f, 0.0f, 0.0f});
    Bind(debug->gameObject()->AddComponent<engine::Button>(), self, &PauseWindow::DebugHelper);
    debug->gameObject()->SetActive(DebugController::IsEnabled());
    return parts.root;
}

}  // namespace game

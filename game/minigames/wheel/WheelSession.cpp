/*
 * Runs the wheel scene from opening to quit: the wheel is built from a template, given its
 * session, closed to input while a window is up and unloaded at the end. GameCreator builds the
 * wheel in Awake, and Create later looks among the children for the controller to start.
 * MinigameManager is the shared point of access: the window stack switches the wheel on and off
 * through it, and the quit button reaches the stack through it. Enabling and disabling the creator
 * also swaps the music.
 */
#include "game/minigames/wheel/WheelSession.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tweens.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/CircleCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioManager.h"
#include "game/audio/Sound.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOSceneLogic.h"
#include "game/minigames/wheel/GameController.h"
#include "game/minigames/wheel/GameLoader.h"
#include "game/minigames/wheel/WheelWindows.h"

namespace game::WOF {

// ---- creator ----

void GameCreator::Awake() {
    engine::RectTransform* container = _wheelOfFortuneContainer.Get();
    // Both must be set before Awake runs, as the wheel is built here and nowhere later.
    if (wheelTemplate == nullptr || container == nullptr) {
        engine::Log::Error("wheel: the scene's creator has no wheel template");
        return;
    }
    engine::GameObject* wheel = wheelTemplate(container);
    if (wheel != nullptr) {
        // Overwrites any scale or position the template gave the wheel's root, so its placement
        // follows the container.
        wheel->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        wheel->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    }
}

void GameCreator::Create(const WheelOfFortune& wheelOfFortune, int32_t adRepeatsCount,
                         const std::string& adWatchId) {
    // Kept for SetInput and Recreate. If no controller is found the reference stays empty, Init is
    // skipped, and both methods pass over the controller.
    _controller =
        engine::Ref<GameController>(gameObject()->GetComponentInChildren<GameController>(true));
    GameController* controller = _controller.Get();
    if (controller == nullptr) {
        engine::Log::Error("wheel: the wheel scene has no game controller");
        return;
    }
    controller->Init(wheelOfFortune, gameObject()->GetComponent<ElementsHolder>(), adRepeatsCount,
                     adWatchId);
}

// Input has two switches, the canvas group and the spinner's own collider, and both must change
// together. Before Create there is no controller, so only the canvas group changes.
void GameCreator::SetInput(bool on) {
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetInteractable(on);
    }
    GameController* controller = _controller.Get();
    WheelSpinner* spinner = controller != nullptr ? controller->Spinner() : nullptr;
    if (spinner != nullptr && spinner->_collider) {
        spinner->_collider->SetEnabled(on);
    }
}

void GameCreator::Activate() {
    SetInput(true);
}

void GameCreator::Deactivate() {
    SetInput(false);
}

void GameCreator::Recreate() {
    if (GameController* controller = _controller.Get()) {
        controller->Recreate();
    }
}

void GameCreator::OnEnable() {
    AudioManager* audio = GameManager::AudioManager.Get();
    if (audio == nullptr) {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
        return;
    }
    audio->StopAll(Sound::Type::Music);
    audio->PlaySound("ambient_wof", 0.5f);
}

void GameCreator::OnDisable() {
    // Comes before the audio check, so tweens tied to this creator end at shutdown too.
    engine::Tweens::Kill(this);
    AudioManager* audio = GameManager::AudioManager.Get();
    // At shutdown the sound system goes before the scenes: nothing to resume.
    if (audio == nullptr || engine::AudioSystem::IfInstalled() == nullptr) {
        return;
    }
    audio->StopSound("ambient_wof");
    // A live hidden object scene gets its own music back; without one the map's music resumes.
    if (HOSceneLogic* ho = GameManager::HOSceneLogic.Get()) {
        ho->StartHOMusic();
    } else {
        audio->PlayMapMusic(false, 0.5f);
    }
}

// ---- manager ----

void MinigameManager::Awake() {
    // A newer manager takes over the slot, and callers test it for empty before use.
    Instance = engine::Ref<MinigameManager>(this);
}

void MinigameManager::Activate() {
    if (GameCreator* creator = _creator.Get()) {
        creator->Activate();
    }
    if (engine::GameObject* camera = _gameCamera.Get()) {
        camera->SetActive(true);
    }
}

// The window stack calls this before showing a window and Activate when hiding one. Input and
// camera change as a pair.
void MinigameManager::Deactivate() {
    if (GameCreator* creator = _creator.Get()) {
        creator->Deactivate();
    }
    if (engine::GameObject* camera = _gameCamera.Get()) {
        camera->SetActive(false);
    }
}

void MinigameManager::Recreate() {
    if (GameCreator* creator = _creator.Get()) {
        creator->Recreate();
    }
}

// ---- quit ----

void QuitMinigame::Awake() {
    if (auto* button = gameObject()->GetComponent<engine::Button>()) {
        engine::Ref<QuitMinigame> self(this);
        button->SetListener([self] {
            if (self) {
                self->Execute();
            }
        });
    }
}

// With confirmation off, or no window stack to ask through, the wheel closes at once. Otherwise
// the press only opens the window, and Close waits for its confirm button.
void QuitMinigame::Execute() {
    if (!_showConfirmation) {
        Close();
        return;
    }
    MinigameManager* manager = MinigameManager::Instance.Get();
    WindowManager* windows = manager != nullptr ? manager->WindowManager() : nullptr;
    if (windows == nullptr) {
        Close();
        return;
    }
    engine::Ref<QuitMinigame> self(this);
    windows->ShowQuitMinigameWindow([self] {
        if (self) {
            self->Close();
        }
    });
}

// The current window closes before the unload is requested, while its manager can still be
// reached. After a confirmed quit, that is the confirmation window itself.
void QuitMinigame::Close() {
    if (MinigameManager* manager = MinigameManager::Instance.Get()) {
        if (WindowManager* windows = manager->WindowManager()) {
            windows->CloseCurrent();
        }
    }
    if (GameLoader* loader = GameManager::WheelOfFortuneGameLoader.Get()) {
        loader->Unload();
    } else {
        GameManager::LogEmptySlot("WheelOfFortuneGameLoader", "Unload");
    }
}

// ---- opening ----

void GameReadyDispatcher::Awake() {
    if (auto* animator = gameObject()->GetComponent<engine::Animator>()) {
        engine::Ref<GameReadyDispatcher> self(this);
        // The name must match the event in the clip, or Dispatch is not reached this way.
        animator->AddEventListener("Dispatch", this, [self](const engine::AnimationEvent&) {
            if (self) {
                self->Dispatch();
            }
        });
    }
}

void GameReadyDispatcher::Dispatch() {
    if (GameLoader* loader = GameManager::WheelOfFortuneGameLoader.Get()) {
        loader->OnGameReady();
    } else {
        GameManager::LogEmptySlot("WheelOfFortuneGameLoader", "OnGameReady");
    }
    // Runs with or without a loader, and only after the loader has been told.
    if (auto* animator = gameObject()->GetComponent<engine::Animator>()) {
        animator->SetEnabled(false);
    }
}

}  // namespace game::WOF

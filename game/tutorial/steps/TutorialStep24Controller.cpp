/*
 * Grants the reward-video bonus during the tutorial without playing an ad. StartStep stands a copy
 * on the window's watch button and darkens the overlay at once. A tap on the copy or on the
 * overlay ends in the same handler, which completes the step, records the reward time, starts its
 * timer, saves and removes the window.
 */
#include "game/tutorial/steps/TutorialStep24Controller.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/save/PlayerManager.h"
#include "game/shop/ui/AdEnergyWindow.h"
#include "game/tutorial/TargetCopy.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialTemplates.h"
#include "game/ui/WindowHelpers.h"

#include <algorithm>
#include <cstdint>

namespace game {

void TutorialStep24Controller::StartStep() {
    SetTutorialMode(true);
    gameObject()->SetActive(true);
    engine::Spotlight* overlay = circleBlend.Get();
    if (engine::Button* copy = realWatchAdButton.Get()) {
        const auto* window = gameObject()->GetComponentInParent<AdEnergyWindow>();
        // The window holds a Button here and Stand takes a game object, so both the window and its
        // button are tested before gameObject() is called.
        const engine::Button* real = window != nullptr ? window->watchAdButton.Get() : nullptr;
        TargetCopy::Stand(copy->gameObject(), real != nullptr ? real->gameObject() : nullptr,
                          overlay != nullptr ? overlay->rectTransform() : nullptr, nullptr, Hole);
        copy->gameObject()->SetActive(true);
    }
    if (overlay != nullptr) {
        overlay->gameObject()->SetActive(true);
    }
    ShowPopup(popup.Get(), "tutorial_step_22b", false, true);
    // Dark from the start: there is no lighter stage to tap through, as any tap finishes the step.
    SetDark(overlay);
    ShowHole(overlay, Hole);
}

void TutorialStep24Controller::OnRealWatchAdButtonClicked() {
    // Drops a tap that arrives once the step is inactive. Without this it would record the time
    // again and remove whatever window RemoveWindow picks, since that call names none.
    if (!gameObject()->activeInHierarchy()) {
        return;
    }
    Complete();
    // The bonus without an ad: no report, none of the window's reward callbacks.
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        GameManager::LogEmptySlot("PlayerManager", "SetRewardVideoTime");
    } else {
        player->SetRewardVideoTime();
        if (TimeManager* timers = GameManager::TimeManager.Get()) {
            // Read after SetRewardVideoTime, so the timer reflects the new time. The clamp keeps
            // the 32-bit cast from wrapping: -5 becomes 0, and 3000000000 becomes 2147483647.
            const int64_t rest =
                std::clamp<int64_t>(player->GetRewardVideoRestTime(), 0, INT32_MAX);
            timers->AddTimeEvent(RewardVideoTimerId, static_cast<int32_t>(rest));
        } else {
            GameManager::LogEmptySlot("TimeManager", "AddTimeEvent");
        }
        // Saves even when the TimeManager is missing, so the recorded time is kept without a
        // running timer.
        player->SaveData();
    }
    // Outside the player check, so the window goes away even if nothing could be granted.
    WindowHelpers::RemoveWindow();
}

void TutorialStep24Controller::SkipTutorial() {
    ShowMapCompleteTutorialWindow();
}

TutorialStep24Controller* TutorialStep24Controller::BuildTemplate(engine::Transform* windowRoot) {
    engine::RectTransform* root = TutorialTemplates::StepRoot(windowRoot, "TutorialStep24");
    const engine::Vec2 centre{0.5f, 0.5f};
    // Moved onto the window's watch button at the start.
    const engine::Vec2 watchAt{0.0f, -200.0f};
    engine::Spotlight* overlay =
        TutorialTemplates::Overlay(root, "circleBlend", centre, watchAt, Hole, {570.0f, 170.0f});
    engine::Button* copy = TutorialTemplates::Copy(root, "realWatchAdButton", "button_green",
                                                   centre, watchAt, {380.0f, 112.0f});
    // Anchored to the top edge while the button hangs from the centre, so the gap between them
    // changes with the height of the root.
    TutorialPopup* popup =
        TutorialPopup::BuildTemplate(root, "popup", {0.5f, 1.0f}, {0.0f, -230.0f});

    auto* step = root->gameObject()->AddComponent<TutorialStep24Controller>();
    step->popup = engine::Ref<TutorialPopup>(popup);
    step->circleBlend = engine::Ref<engine::Spotlight>(overlay);
    step->realWatchAdButton = engine::Ref<engine::Button>(copy);
    TutorialTemplates::Bind(overlay->gameObject()->GetComponent<engine::Button>(), step,
                            &TutorialStep24Controller::OnCircleBlendClicked);
    TutorialTemplates::Bind(copy, step, &TutorialStep24Controller::OnRealWatchAdButtonClicked);
    step->BindSkip(popup);
    root->gameObject()->SetActive(false);
    return step;
}

}  // namespace game

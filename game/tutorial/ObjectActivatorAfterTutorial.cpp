/*
 * Hides its object until the tutorial's completion signal arrives, or activates it at once when
 * the tutorial is already complete or there is no manager.
 */
#include "game/tutorial/ObjectActivatorAfterTutorial.h"

#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/tutorial/NewTutorialManager.h"

namespace game {

void ObjectActivatorAfterTutorial::Start() {
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    if (tutorial == nullptr || tutorial->IsAllCompleted()) {
        Activate();
        return;
    }
    // The callback captures this, so OnDestroy has to drop the subscription.
    completed_ = tutorial->OnTutorialCompleted.Subscribe([this] { Activate(); });
    gameObject()->SetActive(false);
}

void ObjectActivatorAfterTutorial::Activate() {
    completed_.Reset();
    gameObject()->SetActive(true);
}

void ObjectActivatorAfterTutorial::OnDestroy() {
    completed_.Reset();
}

}  // namespace game

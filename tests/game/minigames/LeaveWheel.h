#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/minigames/wheel/GameController.h"
#include "game/minigames/wheel/GameLoader.h"
#include "game/minigames/wheel/WheelSession.h"
#include "game/minigames/wheel/WheelWindows.h"

namespace game::wheeltest {

// A play that brought a book opens the wheel of fortune once the book is
// claimed. The player leaves it by its quit button and, before the free spin
// has paid, confirms the question it asks. One press per call, so it can run
// inside a wait's condition; true while a wheel is there to leave.
inline bool LeaveWheel() {
    WOF::GameLoader* loader = GameManager::WheelOfFortuneGameLoader.Get();
    if (loader == nullptr || !loader->IsReady() || loader->IsUnloading() ||
        loader->Creator() == nullptr || loader->Creator()->Controller() == nullptr) {
        return false;
    }
    WOF::ElementsHolder* holder = loader->Creator()->Controller()->Group();
    WOF::MinigameManager* manager = WOF::MinigameManager::Instance.Get();
    if (holder == nullptr || !holder->QuitButton || manager == nullptr) {
        return false;
    }
    auto* asked = dynamic_cast<WOF::QuitMinigameWindow*>(manager->WindowManager()->Current());
    if (asked == nullptr) {
        holder->QuitButton->Press();
        return true;
    }
    for (engine::Button* b : asked->gameObject()->GetComponentsInChildren<engine::Button>()) {
        if (b->gameObject()->name() == "ConfirmButton") {
            b->Press();
        }
    }
    return true;
}

}  // namespace game::wheeltest

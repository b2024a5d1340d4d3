#pragma once

#include "engine/core/GameObject.h"
#include "engine/input/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/story/CustomAction.h"
#include "game/story/PlayDialogAction.h"
#include "game/story/TapObjectAction.h"
#include "game/story/TapScreenAction.h"
#include "game/story/interaction/Inventory.h"
#include "game/story/interaction/ItemActions.h"
#include "game/story/interaction/PlayMinigameAction.h"
#include "game/story/interaction/PuzzleMinigame.h"
#include "game/story/interaction/SlotsMinigame.h"
#include "tests/game/story/StoryHarness.h"
#include "tests/support/TestGame.h"

namespace game::storytest {

// Drags the item of a waiting use onto its first drop target.
inline bool UseAlong(testsupport::TestGame& game, const engine::Camera& camera) {
    for (auto* use : engine::GameObject::FindObjectsOfType<Cutscene::UseItemAction>()) {
        const Cutscene::InventoryItem* item = use->_item.Get();
        const engine::Collider2D* target =
            use->_colliders.empty() ? nullptr : use->_colliders.front().Get();
        if (!use->waiting() || item == nullptr || target == nullptr) {
            continue;
        }
        const engine::Vec2 from = camera.WorldToScreenPoint(item->transform()->position().xy());
        const engine::Vec2 to = camera.WorldToScreenPoint(target->bounds().center());
        game.TouchDown(from);
        game.Step();
        for (int i = 1; i <= 10; ++i) {
            game.TouchMove(engine::Vec2::Lerp(from, to, static_cast<float>(i) / 10.0f));
            game.Step();
        }
        game.TouchUp(to);
        game.Step();
        return true;
    }
    return false;
}

// Makes the next move of a hosted puzzle: the piece that belongs at the first
// wrong place, then the one standing there; or the first wrong wheel.
inline bool SolveAlong(testsupport::TestGame& game, const engine::Camera& camera,
                       Cutscene::PlayMinigameAction& host) {
    Cutscene::MinigameController* minigame = host._controller.Get();
    if (auto* ring = dynamic_cast<Cutscene::PuzzleMinigameController*>(minigame)) {
        for (const auto* list : {&ring->_innerElements, &ring->_outerElements}) {
            for (size_t i = 0; i < list->size(); ++i) {
                const Cutscene::PuzzleMinigameElement* standing = (*list)[i].Get();
                if (standing == nullptr || standing->Index() == static_cast<int>(i)) {
                    continue;
                }
                for (const auto& ref : *list) {
                    if (ref.Get() != nullptr && ref->Index() == static_cast<int>(i)) {
                        const bool picked = ring->_previousElement.Get() == ref.Get();
                        const auto* next = picked ? standing : ref.Get();
                        game.Tap(camera.WorldToScreenPoint(next->Center().xy()));
                        return true;
                    }
                }
            }
        }
    }
    if (auto* lock = dynamic_cast<Cutscene::SlotsMinigameController*>(minigame)) {
        for (size_t i = 0; i < lock->_slots.size() && i < lock->_targetCode.size(); ++i) {
            const Cutscene::SlotsMinigameElement* wheel = lock->_slots[i].Get();
            if (wheel != nullptr && wheel->CurrentState() + 1 != lock->_targetCode[i]) {
                game.Tap(camera.WorldToScreenPoint(wheel->transform()->position().xy()));
                return true;
            }
        }
    }
    return false;
}

// Does what a running story waits for, the way a player would: presses a
// dialog's confirm button, drags an item onto its target, makes the next move
// of a puzzle, taps the first target of a tap action that is not covered by
// its ignored colliders, or taps the screen for any other tap. False when
// nothing waits.
inline bool PlayAlong(testsupport::TestGame& game) {
    for (auto* dialog : engine::GameObject::FindObjectsOfType<Cutscene::PlayDialogAction>()) {
        engine::Button* button = dialog->_confirmButton.Get();
        if (button != nullptr && button->onClick.Count() > 0) {
            button->Press();
            return true;
        }
    }
    // A step the template's button finishes: the player presses the button
    // the step shows.
    for (auto* custom : engine::GameObject::FindObjectsOfType<Cutscene::CustomAction>()) {
        if (!custom->gameObject()->activeInHierarchy()) {
            continue;
        }
        for (auto* button : engine::GameObject::FindObjectsOfType<engine::Button>()) {
            if (button->gameObject()->activeInHierarchy() && button->interactable() &&
                button->onClick.Count() > 0 && button->gameObject()->name() != "HintButton") {
                button->Press();
                return true;
            }
        }
    }
    const engine::Camera* camera = engine::Camera::main();
    if (camera != nullptr && UseAlong(game, *camera)) {
        return true;
    }
    bool listening = false;
    for (auto* tap : engine::GameObject::FindObjectsOfType<Cutscene::TapScreenAction>(true)) {
        if (!tap->IsListening()) {
            continue;
        }
        listening = true;
        auto* host = dynamic_cast<Cutscene::PlayMinigameAction*>(tap);
        if (host != nullptr && camera != nullptr && SolveAlong(game, *camera, *host)) {
            return true;
        }
        auto* object = dynamic_cast<Cutscene::TapObjectAction*>(tap);
        if (object == nullptr || object->_colliders.empty() || camera == nullptr) {
            continue;
        }
        const engine::Collider2D* target = object->_colliders.front().Get();
        if (target == nullptr || !target->IsHittable()) {
            continue;
        }
        const engine::Vec2 point = target->bounds().center();
        bool ignored = false;
        for (const auto& c : object->_ignore) {
            ignored = ignored || (c.Get() != nullptr && c->OverlapPoint(point));
        }
        if (!ignored) {
            game.Tap(camera->WorldToScreenPoint(point));
            return true;
        }
    }
    if (listening) {
        game.Tap({static_cast<float>(game.engine().screenWidth()) * 0.5f,
                  static_cast<float>(game.engine().screenHeight()) * 0.5f});
    }
    return listening;
}

// Plays along until the story is over and the map has started again.
inline bool PlayAlongToMap(testsupport::TestGame& game, int maxFrames = 6000) {
    const auto onMap = [] {
        return ActiveScene() == Config::MAP_SCENE_ID && Map() != nullptr && Map()->startedUp();
    };
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (onMap()) {
            return true;
        }
        // Every few frames, so a nudge or a fade has time to play.
        if (frame % 20 != 0 || ActiveScene() != Config::CUTSCENE_SCENE_ID || !PlayAlong(game)) {
            game.Step();
        }
    }
    ADD_FAILURE() << "the map did not come back after the story";
    return false;
}

}  // namespace game::storytest

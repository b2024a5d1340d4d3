#pragma once

#include "engine/core/GameObject.h"
#include "engine/input/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/story/PlayDialogAction.h"
#include "game/story/TapObjectAction.h"
#include "game/story/TapScreenAction.h"
#include "tests/game/story/StoryHarness.h"
#include "tests/support/TestGame.h"

namespace game::storytest {

// Does what a running story waits for, the way a player would: presses a
// dialog's confirm button, taps the first target of a tap action that is not
// covered by its ignored colliders, or taps the screen for any other tap.
// False when nothing waits.
inline bool PlayAlong(testsupport::TestGame& game) {
    for (auto* dialog : engine::GameObject::FindObjectsOfType<Cutscene::PlayDialogAction>()) {
        engine::Button* button = dialog->_confirmButton.Get();
        if (button != nullptr && button->onClick.Count() > 0) {
            button->Press();
            return true;
        }
    }
    const engine::Camera* camera = engine::Camera::main();
    bool listening = false;
    for (auto* tap : engine::GameObject::FindObjectsOfType<Cutscene::TapScreenAction>(true)) {
        if (!tap->IsListening()) {
            continue;
        }
        listening = true;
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

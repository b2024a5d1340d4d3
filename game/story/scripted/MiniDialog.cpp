/*
 * Shows a localized line in a bubble and ends it on a finger lift. SetDialog fetches the lines,
 * shows one and arms a fingerUp subscription; the lift runs OnDialogComplete, which drops one
 * subscription and calls OnEnd. Hiding the bubble is left to that callback, except after a hint
 * click, when Update hides it.
 */
#include "game/story/scripted/MiniDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Gestures.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"

namespace game::Cutscene {

void MiniDialog::Fetch(const std::string& mapId, const std::string& dialogId) {
    // Cleared first, so a failed fetch leaves an empty list instead of the previous dialog's
    // lines.
    dialogs.clear();
    if (ContentManager* content = GameManager::ContentManager.Get()) {
        if (auto lines = content->GetDialogs(mapId, dialogId)) {
            dialogs = std::move(*lines);
        }
    } else {
        GameManager::LogEmptySlot("ContentManager", "GetDialogs");
    }
}

void MiniDialog::ArmLift() {
    // Arms add up: two calls leave two subscriptions, and OnDialogComplete removes the oldest one
    // per run.
    liftArms_.push_back(engine::Gestures::Get().fingerUp.Subscribe(
        [this](const engine::Finger&) { OnDialogComplete(); }));
}

void MiniDialog::SetDialog(const std::string& mapId, const std::string& dialogId,
                           std::function<void()> onEnd) {
    if (isHintClicet) {
        return;
    }
    // A call while the bubble is showing acts like a lift: it ends the current dialog and ignores
    // the new one.
    if (gameObject()->activeSelf()) {
        OnDialogComplete();
        return;
    }
    ArmLift();
    OnEnd = std::move(onEnd);
    gameObject()->SetActive(true);
    Fetch(mapId, dialogId);
    if (!dialogs.empty()) {
        ShowNext();
    }
}

void MiniDialog::SetDialog(const std::string& mapId, const std::string& dialogId, int numberDialog,
                           std::function<void()> onEnd) {
    if (isHintClicet) {
        return;
    }
    OnEnd = std::move(onEnd);
    Fetch(mapId, dialogId);
    if (numberDialog < 0 || numberDialog >= static_cast<int>(dialogs.size())) {
        // No such line: the bubble stays hidden rather than show a stale text.
        engine::Log::Error("content error: dialog \"{}\" has no line {}", dialogId, numberDialog);
        return;
    }
    gameObject()->SetActive(true);
    ShowDialog(numberDialog);
    // Arming waits so that the lift of the press that opened the bubble does not close it,
    // provided it comes within ArmDelay.
    StartRoutine(ArmAfterDelay());
}

engine::Routine MiniDialog::ArmAfterDelay() {
    co_await engine::Wait(ArmDelay);
    ArmLift();
}

void MiniDialog::ShowNext() {
    ShowDialog(0);
}

void MiniDialog::ShowDialog(int id) {
    if (id < 0 || id >= static_cast<int>(dialogs.size())) {
        return;
    }
    engine::Text* text = dialogText.Get();
    if (text == nullptr) {
        return;
    }
    if (LanguageManager* language = GameManager::LanguageManager.Get()) {
        text->SetText(language->GetLockit(dialogs[static_cast<size_t>(id)].textId));
    } else {
        GameManager::LogEmptySlot("LanguageManager", "GetLockit");
    }
}

void MiniDialog::OnDialogComplete() {
    if (!liftArms_.empty()) {
        liftArms_.erase(liftArms_.begin());
    }
    if (OnEnd) {
        // A copy: the callback may store the next one.
        std::function<void()> end = OnEnd;
        end();
    }
}

void MiniDialog::OnHintClick(bool isHint) {
    isHintClicet = isHint;
}

void MiniDialog::Update() {
    // Hiding repeats on each update while the flag is set, and both SetDialog overloads refuse
    // until OnHintClick(false).
    if (isHintClicet) {
        gameObject()->SetActive(false);
    }
}

void MiniDialog::OnDestroy() {
    liftArms_.clear();
}

}  // namespace game::Cutscene

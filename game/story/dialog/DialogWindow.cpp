/*
 * Puts one dialog line at a time on screen and switches the window between its normal and its
 * hidden-object presentation. Create fills the widgets from a line and stores the scene flag in
 * hoScene. Show and Hide read that flag to choose whose blend to use and whether the scaler is
 * changed, so Create has to run before Show. The advance goes from Refresh to the DialogManager
 * and touches no widget here.
 */
#include "game/story/dialog/DialogWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOUIController.h"
#include "game/story/dialog/DialogLineView.h"
#include "game/story/dialog/DialogManager.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/steps/TutorialStep13Controller.h"
#include "game/ui/UIController.h"

namespace game {
namespace {

void SetShown(const engine::Ref<engine::Image>& image, bool shown) {
    if (engine::Image* i = image.Get()) {
        i->gameObject()->SetActive(shown);
    }
}

void SetSprite(const engine::Ref<engine::Image>& image, engine::SpritePtr sprite) {
    if (engine::Image* i = image.Get()) {
        i->SetSprite(std::move(sprite));
    }
}

// Gives an empty reference for an index past the end, which SetShown and SetSprite ignore, so a
// shorter slot list only loses its missing places.
engine::Ref<engine::Image> Slot(const std::vector<engine::Ref<engine::Image>>& slots, size_t i) {
    return i < slots.size() ? slots[i] : engine::Ref<engine::Image>();
}

}  // namespace

void DialogWindow::Create(const Dialog& dialog, bool isHoScene) {
    hoScene = isHoScene;
    if (engine::Text* text = dialogText.Get()) {
        text->SetText(DialogLineView::Text(dialog));
    }

    // The item and a third person share one place, and the item wins: with both set, slot 2 stays
    // hidden. Hiding slot 2 before the choice also clears a third person left over from the line
    // before.
    const bool itemShown = !dialog.specialObjectId.empty();
    SetShown(specialObjectImage, itemShown);
    SetShown(Slot(personsImage, 2), false);
    if (itemShown) {
        // The item's picture on the current hidden-object location's screen.
        if (AssetManager* assets = GameManager::AssetManager.Get()) {
            SetSprite(specialObjectImage, assets->GetSprite(dialog.specialObjectId));
        } else {
            GameManager::LogEmptySlot("AssetManager", "GetSprite");
        }
    } else if (!DialogLineView::Person(dialog, 2).empty()) {
        SetSprite(Slot(personsImage, 2), DialogLineView::Portrait(dialog, 2));
        SetShown(Slot(personsImage, 2), true);
    }

    SetSprite(Slot(personsImage, 0), DialogLineView::Portrait(dialog, 0));
    SetShown(Slot(personsImage, 0), true);

    const bool second = !DialogLineView::Person(dialog, 1).empty();
    if (second) {
        SetSprite(Slot(personsImage, 1), DialogLineView::Portrait(dialog, 1));
    }
    SetShown(Slot(personsImage, 1), second);

    DialogLineView::ShowSpeaker(dialog, personsCloud, personNames);
}

void DialogWindow::Refresh() {
    if (DialogManager* dialogs = GameManager::DialogManager.Get()) {
        dialogs->NextDialog();
    } else {
        GameManager::LogEmptySlot("DialogManager", "NextDialog");
    }
}

void DialogWindow::Show() {
    BaseWindow::Show();
    DialogLineView::PlayClick();
    UIController* ui = GameManager::UIController.Get();
    if (ui != nullptr) {
        ui->HideTopPanel();
    }
    // This branch returns before the tutorial code, so step 13 starts only when the window opens
    // outside a hidden-object scene.
    if (hoScene) {
        ModifyScaler();
        gameObject()->SetActive(true);
        if (HOUIController* hoUi = GameManager::HOUIController.Get()) {
            hoUi->ShowBlend();
        } else {
            GameManager::LogEmptySlot("HOUIController", "ShowBlend");
        }
        return;
    }
    if (ui != nullptr) {
        ui->ShowBlend();
    }
    gameObject()->SetActive(true);

    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    if (tutorial == nullptr) {
        GameManager::LogEmptySlot("NewTutorialManager", "InitStep13");
        return;
    }
    // The step's controller sits in this window's own tree, so it is handed to the tutorial
    // manager on each such show, before the test below reads Step13.
    if (auto* step13 = gameObject()->GetComponentInChildren<TutorialStep13Controller>(true)) {
        tutorial->InitStep13(step13);
    }
    // Step 13 runs only between two completions: step 12 is done and step 13 is not. Opening the
    // window again after step 13 is completed does not replay it.
    if (tutorial->Step12 && tutorial->IsTutorialCompleted("step12") && tutorial->Step13 &&
        !tutorial->IsTutorialCompleted("step13")) {
        tutorial->Step13->StartStep();
    }
}

void DialogWindow::Hide() {
    BaseWindow::Hide();
    // The flag must still hold the value Show saw, because each branch undoes a different blend.
    if (!hoScene) {
        if (UIController* ui = GameManager::UIController.Get()) {
            ui->HideBlend();
            ui->ResetTopPanel();
        }
        gameObject()->SetActive(false);
        return;
    }
    ResetScaler();
    gameObject()->SetActive(false);
    if (HOUIController* hoUi = GameManager::HOUIController.Get()) {
        hoUi->HideBlend();
    } else {
        GameManager::LogEmptySlot("HOUIController", "HideBlend");
    }
}

void DialogWindow::Close() {
    BaseWindow::Close();
}

void DialogWindow::ModifyScaler() {
    // The returned value is kept for ResetScaler and is also passed back in on the next call.
    cachedMatchWidthOrHeight = DialogLineView::ModifyScaler(*this, cachedMatchWidthOrHeight);
}

void DialogWindow::ResetScaler() {
    DialogLineView::ResetScaler(*this, cachedMatchWidthOrHeight);
}

}  // namespace game

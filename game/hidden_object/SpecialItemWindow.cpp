/*
 * Fills and runs the window that announces a special object as either a picture or a word. Create
 * chooses one of two overlapping slots by game mode and loads its content, while Show and Hide
 * switch the surrounding scene: the blend behind the window, the hint panel and the third tutorial
 * step. Close handles the buttons' press by playing a sound and asking WindowHelpers to remove the
 * window. BuildTemplate lays out both slots and wires the two buttons to the same handler.
 */
#include "game/hidden_object/SpecialItemWindow.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOSceneLogic.h"
#include "game/hidden_object/HOUIController.h"
#include "game/localization/LanguageManager.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/steps/TutorialStep3Controller.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowLook.h"

namespace game {

using T = HoType::Type;

// Both slots sit at the same place in the panel, so callers turn on at most one of them.
void SpecialItemWindow::ShowGroups(bool picture, bool word) {
    if (engine::GameObject* g = imageSlot.Get()) {
        g->SetActive(picture);
    }
    if (engine::GameObject* g = wordSlot.Get()) {
        g->SetActive(word);
    }
}

void SpecialItemWindow::Create(const std::string& specialItemId, HoType::Type hoType) {
    switch (hoType) {
        case T::IMAGES:
        case T::SHAPES:
        case T::BLINDS: {
            // The slot is chosen before the lookups, so a missing record, manager or sprite still
            // leaves the picture slot showing, with whatever sprite it already had.
            ShowGroups(true, false);
            ContentManager* content = GameManager::ContentManager.Get();
            AssetManager* assets = GameManager::AssetManager.Get();
            const SlotImage* hud =
                content != nullptr
                    ? content->GetImage(GameManager::LocationId, specialItemId,
                                        GameManager::SceneVersion, SlotImage::ImageType::Hud)
                    : nullptr;
            if (hud == nullptr || assets == nullptr) {
                break;
            }
            engine::SpritePtr sprite =
                assets->GetSpriteFromAtlas(GameManager::LocationId, hud->name);
            if (engine::Image* image = specialItemImage.Get(); image != nullptr && sprite) {
                image->SetSprite(sprite);
                // Replaces the template's 200 by 200 with the sprite's own size, so a 120 by 80
                // sprite gets a 120 by 80 rectangle.
                image->rectTransform()->SetSizeDelta(sprite->bounds());
            }
            break;
        }
        case T::WORDS:
        case T::ANAGRAM:
        case T::DISAPPEARING:
        case T::MIRROR_X:
        case T::MIRROR_B:
        case T::PROMPT:
        case T::WORDS_WITHOUT_LETTERS:
        case T::TEST:
            ShowGroups(false, true);
            if (engine::Text* text = specialItemText.Get()) {
                LanguageManager* language = GameManager::LanguageManager.Get();
                // Without a language manager the raw id is shown in place of the localized name.
                text->SetText(language != nullptr ? language->GetLockit(specialItemId)
                                                  : specialItemId);
            }
            break;
        case T::DIFFERENCES:
        case T::RANDOM:
        case T::SPECIAL_ITEM:
        case T::NONE:
            // These modes show neither a picture nor a word.
            ShowGroups(false, false);
            break;
        case T::CHALLENGE_WORD:
        case T::CHALLENGE_ANAGRAM:
        case T::CHALLENGE_DISAPPEARING:
        case T::CHALLENGE_MIRROR_X:
        case T::CHALLENGE_WORD_WITHOUT_LETTERS:
            // The challenge modes choose a slot but load nothing into it; its text or sprite stays
            // as it was.
            ShowGroups(false, true);
            break;
        case T::CHALLENGE_IMAGE:
        case T::CHALLENGE_SHAPE:
            ShowGroups(true, false);
            break;
        // Leaves both slots as the previous call or the template set them.
        case T::LOOPED_MODES:
            break;
    }
}

void SpecialItemWindow::Show() {
    BaseWindow::Show();
    gameObject()->SetActive(true);
    if (HOUIController* ui = GameManager::HOUIController.Get()) {
        ui->ShowBlend();
    }
    if (HOSceneLogic* logic = GameManager::HOSceneLogic.Get()) {
        logic->SetHintPanelVisibility(false);
    }
    if (NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get()) {
        // BuildTemplate puts this controller under the window's root, which is why it can be found
        // among the children. The tutorial manager is given it before the step is started below.
        tutorial->InitStep3(gameObject()->GetComponentInChildren<TutorialStep3Controller>(true));
        // The step starts only after step2 is completed and until step3 is, so a player who has
        // finished it sees the window without the tutorial.
        if (tutorial->IsTutorialCompleted("step2") && !tutorial->IsTutorialCompleted("step3") &&
            tutorial->Step3) {
            tutorial->Step3->StartStep();
        }
    }
}

// Undoes what Show did to the scene: the hint panel returns and the blend goes. The scene logic is
// looked up once and used at both ends, and each manager may be absent without stopping the rest.
void SpecialItemWindow::Hide() {
    BaseWindow::Hide();
    HOSceneLogic* logic = GameManager::HOSceneLogic.Get();
    if (logic != nullptr) {
        logic->SetHintPanelVisibility(true);
    }
    gameObject()->SetActive(false);
    if (HOUIController* ui = GameManager::HOUIController.Get()) {
        ui->HideBlend();
    }
    // The release that closed the window is not a tap on the picture.
    if (logic != nullptr) {
        logic->SetWasWindowClosed(true);
    }
}

// The hint panel and blend are not touched here; restoring them is the work of Hide.
void SpecialItemWindow::Close() {
    BaseWindow::Close();
    WindowHelpers::PlaySound("button_close");
    WindowHelpers::RemoveWindow();
}

engine::GameObject* SpecialItemWindow::BuildTemplate(engine::Transform* parent) {
    WindowLook::Parts parts =
        WindowLook::Frame(parent, "SpecialItemWindow", "special_item", true, {900.0f, 620.0f});
    auto* window = parts.root->AddComponent<SpecialItemWindow>();
    engine::Ref<SpecialItemWindow> self(window);
    // Holds a Ref instead of the bare pointer, so a press that comes after the window is destroyed
    // is ignored. Both the frame's close button and the ok button get a copy.
    auto close = [self] {
        if (SpecialItemWindow* w = self.Get()) {
            w->Close();
        }
    };
    parts.close->SetListener(close);
    engine::RectTransform* picture = engine::RectTransform::Create("ImageSlot", parts.panel);
    picture->SetSizeDelta({220.0f, 220.0f});
    picture->SetAnchoredPosition({0.0f, -10.0f});
    engine::RectTransform* imageRt = engine::RectTransform::Create("SpecialItemImage", picture);
    imageRt->SetSizeDelta({200.0f, 200.0f});
    auto* image = imageRt->gameObject()->AddComponent<engine::Image>();
    image->preserveAspect = true;
    image->raycastTarget = false;
    window->imageSlot = engine::Ref<engine::GameObject>(picture->gameObject());
    window->specialItemImage = engine::Ref<engine::Image>(image);

    engine::RectTransform* word = engine::RectTransform::Create("WordSlot", parts.panel);
    word->SetSizeDelta({800.0f, 140.0f});
    // Same position as the picture slot, which is why ShowGroups must keep them from showing
    // together. A new window has both active until Create picks one.
    word->SetAnchoredPosition({0.0f, -10.0f});
    engine::Text* text =
        WindowLook::Label(word, "SpecialItemText", {0.0f, 0.0f}, {800.0f, 130.0f}, 64);
    text->SetBold(true);
    window->wordSlot = engine::Ref<engine::GameObject>(word->gameObject());
    window->specialItemText = engine::Ref<engine::Text>(text);

    engine::Button* ok =
        WindowLook::PrimaryButton(parts.panel, "SpecialItemOkButton", "ok", {0.0f, -220.0f});
    ok->SetListener(close);
    // Built under the root so that Show can find it there.
    TutorialStep3Controller::BuildTemplate(parts.root->transform());
    return parts.root;
}

}  // namespace game

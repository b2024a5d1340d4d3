/*
 * Shows the running challenge of one slot with its character, texts and remaining time, and leads
 * on to the challenge window. BuildTemplate makes the inactive object tree and stores references
 * to the parts that change. Create ties the window to a slot and a challenge id and subscribes to
 * the countdown and to the challenge's end; Show and Hide switch the objects, the top panel and
 * the blend. The window keeps no pointer to the challenge but looks it up again by slot and
 * compares the id.
 */
#include "game/progression/challenges/ui/ChallengeEntranceWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/localization/LanguageManager.h"
#include "game/map/MapServices.h"
#include "game/map/SectorWindowParts.h"
#include "game/save/PlayerManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowLook.h"

#include <array>

namespace game {

using Resources = Config::Resources;

// The window's object goes on at once, but its contents stay off until the routine started at the
// end turns them on in the next frame.
void ChallengeEntranceWindow::Show() {
    BaseWindow::Show();
    gameObject()->SetActive(true);
    if (UIController* ui = MapServices::Ui("SetupTopPanel")) {
        ui->SetupTopPanel({Resources::MAIN_CURRENCY, Resources::SPECIAL_CURRENCY, Resources::ENERGY,
                           Resources::PRESTIGE});
        ui->SetTopPanelButtonsVisibility(false, false);
        ui->ShowBlend();
    }
    if (engine::GameObject* sub = _subCanvas.Get()) {
        sub->SetActive(false);
    }
    StartRoutine(ShowSubCanvasNextFrame());
}

engine::Routine ChallengeEntranceWindow::ShowSubCanvasNextFrame() {
    co_await engine::NextFrame();
    // The reference is resolved again after the wait, since the object may have gone in the
    // meantime.
    if (engine::GameObject* sub = _subCanvas.Get()) {
        sub->SetActive(true);
    }
}

// With an empty slot the window removes itself before any text or subscription is set up.
void ChallengeEntranceWindow::Create(ChallengeManager::ChallengeType type) {
    _type = type;
    ChallengeManager* challenges = GameManager::ChallengeManager.Get();
    const Challenge* challenge = challenges != nullptr ? challenges->GetChallenge(type) : nullptr;
    if (challenge == nullptr) {
        WindowHelpers::RemoveWindow();
        return;
    }
    // Copied because the challenge pointer is good only until the slot's challenge ends. It has to
    // be set before RefreshTime and the two handlers, which compare against it.
    _challengeId = challenge->Id;
    for (const CharacterData& character : _characters) {
        if (engine::GameObject* picture = character.Image.Get()) {
            // The match is exact, including case; a character without a portrait here leaves all
            // of them off.
            picture->SetActive(character.Name == challenge->Character);
        }
    }
    const LanguageManager* language = GameManager::LanguageManager.Get();
    if (engine::Text* title = _titleText.Get(); title != nullptr && language != nullptr) {
        // The file's character name is part of the key: "Lucy" looks up "Lucy_challenge_title".
        title->SetText(language->GetLockit(challenge->Character + "_challenge_title"));
    }
    if (engine::Text* text = _descriptionText.Get(); text != nullptr && language != nullptr) {
        text->SetText(language->GetLockit(challenge->Character + "_challenge_desc"));
    }
    // Fills in the time now, so the text does not wait for the first tick.
    RefreshTime();
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        // The countdown runs under the challenge's id. The number that comes with the tick is
        // ignored, because the time is worked out anew from the end timestamp.
        tick_ = timers->OnTimeTick.Subscribe([this](const std::string& id, int32_t) {
            if (id == _challengeId) {
                RefreshTime();
            }
        });
    }
    end_ = challenges->OnChallengeEnd.Subscribe([this](const Challenge& c) {
        // RemoveWindow is not told which window to remove, so it is called only while this one is
        // active.
        if (c.Id == _challengeId && gameObject()->activeSelf()) {
            WindowHelpers::RemoveWindow();
        }
    });
}

void ChallengeEntranceWindow::RefreshTime() {
    const ChallengeManager* challenges = GameManager::ChallengeManager.Get();
    const Challenge* challenge = challenges != nullptr ? challenges->GetChallenge(_type) : nullptr;
    engine::Text* text = _timeText.Get();
    // The slot may be empty by now or hold another challenge; the old text then stays instead of
    // showing the time of the wrong one.
    if (challenge == nullptr || text == nullptr || challenge->Id != _challengeId) {
        return;
    }
    text->SetText(Helper::FormatTime(ChallengeManager::SecondsLeft(*challenge)));
}

void ChallengeEntranceWindow::GoToChallenge() {
    // Taken before the window is removed; after that only this local copy is used, not the
    // window's own fields.
    const ChallengeManager::ChallengeType type = _type;
    WindowHelpers::RemoveWindow();
    if (UIController* ui = MapServices::Ui("ShowChallengeWindow")) {
        ui->ShowChallengeWindow(static_cast<int32_t>(type));
    }
}

void ChallengeEntranceWindow::Close() {
    BaseWindow::Close();
    MapServices::PlaySound("button_click");
    WindowHelpers::RemoveWindow();
}

void ChallengeEntranceWindow::Hide() {
    BaseWindow::Hide();
    // Seen once, by any way it goes (also when another window covers it).
    if (!_challengeId.empty()) {
        if (PlayerManager* player = GameManager::PlayerManager.Get()) {
            player->DisableEntranceWindowForChallenge(_challengeId);
        } else {
            GameManager::LogEmptySlot("PlayerManager", "DisableEntranceWindowForChallenge");
        }
    }
    // Both handlers capture `this`, so they are dropped as soon as the window hides. Create must
    // run again before the countdown moves once more.
    tick_.Reset();
    end_.Reset();
    // Undoes what Show did to the shared top panel and blend.
    if (UIController* ui = MapServices::Ui("ResetTopPanel")) {
        ui->ResetTopPanel();
        ui->HideBlend();
    }
    if (engine::GameObject* sub = _subCanvas.Get()) {
        sub->SetActive(false);
    }
    gameObject()->SetActive(false);
}

// Builds the window in code and returns it switched off; it shows no challenge until Create has
// chosen one.
engine::GameObject* ChallengeEntranceWindow::BuildTemplate(engine::Transform* parent) {
    using P = SectorWindowParts;
    using Type = ResourceLoader::LoaderType;
    // `name` is compared with the challenge's Character in Create, so a new character needs a row
    // here spelled as in the file.
    struct Portrait {
        const char* name;
        const char* sprite;
    };
    constexpr std::array<Portrait, 3> kCharacters = {
        {{"Lucy", "lucy_smile"}, {"Henry", "henry_smile"}, {"Ada", "ada_smile"}}};
    constexpr engine::Vec2 kPanel{1400.0f, 760.0f};

    engine::AwakeBatch batch;
    engine::RectTransform* root = engine::RectTransform::Create("ChallengeEntranceWindow", parent);
    root->StretchToParent();
    auto* blocker = root->gameObject()->AddComponent<engine::Image>();
    blocker->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    auto* window = root->gameObject()->AddComponent<ChallengeEntranceWindow>();

    WindowLook::Parts look = WindowLook::Frame(root, "SubCanvas", {}, true, kPanel);
    look.panel->SetAnchoredPosition({0.0f, -60.0f});
    look.panel->gameObject()->GetComponent<engine::Image>()->raycastTarget = true;
    window->_subCanvas = engine::Ref<engine::GameObject>(look.root);
    window->_titleText = engine::Ref<engine::Text>(look.title);
    // The button listeners hold this reference instead of the bare pointer, so a click that comes
    // after the window is gone finds null and does nothing.
    engine::Ref<ChallengeEntranceWindow> self(window);
    look.close->SetListener([self] {
        if (ChallengeEntranceWindow* w = self.Get()) {
            w->Close();
        }
    });

    engine::RectTransform* characters =
        P::Rect("Characters", look.panel, {-450.0f, -50.0f}, {380.0f, 540.0f});
    // The portraits share one place and all start switched off; Create turns on the one that
    // matches.
    for (const Portrait& c : kCharacters) {
        engine::Image* picture =
            P::Picture(c.name, characters, {0.0f, 0.0f}, {380.0f, 540.0f}, Type::DIALOG, c.sprite);
        picture->preserveAspect = true;
        picture->gameObject()->SetActive(false);
        window->_characters.push_back(
            {c.name, engine::Ref<engine::GameObject>(picture->gameObject())});
    }
    engine::Text* description =
        P::Label("Description", look.panel, {190.0f, 80.0f}, {820.0f, 300.0f}, 38, P::TEXT_COLOR);
    description->SetHorizontalOverflow(engine::Text::HorizontalOverflow::Wrap);
    window->_descriptionText = engine::Ref<engine::Text>(description);

    engine::RectTransform* time =
        P::Rect("TimeLeft", look.panel, {190.0f, -130.0f}, {700.0f, 60.0f});
    P::Label("Label", time, {-120.0f, 0.0f}, {320.0f, 60.0f}, 36, P::TEXT_COLOR, "time_left",
             engine::TextAnchor::MiddleRight);
    // No text key is given, as RefreshTime writes this text. The caption is aligned right and the
    // value left, so the two meet whatever their lengths.
    engine::Text* value = P::Label("Value", time, {185.0f, 0.0f}, {270.0f, 60.0f}, 36,
                                   P::TEXT_COLOR, nullptr, engine::TextAnchor::MiddleLeft);
    value->SetBold(true);
    window->_timeText = engine::Ref<engine::Text>(value);

    engine::Button* go = P::CaptionButton("GoToChallenge", look.panel, {190.0f, -265.0f},
                                          {420.0f, 120.0f}, "button_green", "challenge_go");
    go->SetListener([self] {
        if (ChallengeEntranceWindow* w = self.Get()) {
            w->GoToChallenge();
        }
    });
    // Both levels start off, matching Show, which turns on the root first and this part one frame
    // later.
    look.root->SetActive(false);
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

}  // namespace game

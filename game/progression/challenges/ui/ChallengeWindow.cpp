/*
 * Runs the challenge screen from showing to removal. Show prepares the top panel, stops the map
 * cameras and calls Create, which fills the title, rows, portrait and rewards from the challenge
 * in the static slot and subscribes to the signals that drive later changes. A claim moves the
 * saved reward index on, and UpdateRewardsView reads that index to offer the next tier or, past
 * the last one, to end the window. Hide drops the subscriptions and gives the top panel and
 * cameras back. Removals caused by signals wait for the end of the frame.
 */
#include "game/progression/challenges/ui/ChallengeWindow.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"
#include "game/map/MapCamera.h"
#include "game/map/MapController.h"
#include "game/map/MapServices.h"
#include "game/offers/ClaimRewardVideoBookPopup.h"
#include "game/progression/challenges/ui/ChallengeRewardsView.h"
#include "game/progression/challenges/ui/ChallengeScrollView.h"
#include "game/progression/challenges/ui/ChallengeTimerPanel.h"
#include "game/save/PlayerManager.h"
#include "game/ui/TopPanelController.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowManager.h"

namespace game {

using Resources = Config::Resources;

// Looks the slot up at each call instead of keeping a pointer, and gives null without a manager or
// a challenge, so callers have to check.
const Challenge* ChallengeWindow::CurrentChallenge() const {
    const ChallengeManager* challenges = GameManager::ChallengeManager.Get();
    return challenges != nullptr ? challenges->GetChallenge(ChallengeType) : nullptr;
}

// Covers both the main camera and the one for flying objects. Show and Hide must call it in pairs,
// or the map stays undrawn after the window has gone.
void ChallengeWindow::SetMapCamerasRendering(bool rendering) {
    MapController* map = GameManager::MapController.Get();
    MapCamera* cameras = map != nullptr ? map->MapCamera() : nullptr;
    if (cameras == nullptr) {
        return;
    }
    for (engine::Camera* c : {cameras->MainCamera(), cameras->FlyingObjectsCamera()}) {
        if (c != nullptr) {
            c->SetEnabled(rendering);
        }
    }
}

void ChallengeWindow::Show() {
    BaseWindow::Show();
    gameObject()->SetActive(true);
    // Comes before Create, which asks the top panel for its SPECIAL_ITEM element to set the trophy
    // there.
    if (UIController* ui = MapServices::Ui("SetupTopPanel")) {
        ui->SetupTopPanel({Resources::MAIN_CURRENCY, Resources::SPECIAL_CURRENCY, Resources::ENERGY,
                           Resources::PRESTIGE, Resources::SPECIAL_ITEM});
        ui->SetTopPanelButtonsVisibility(false, true);
    }
    // The window covers the map: nothing of it needs drawing.
    SetMapCamerasRendering(false);
    // Last step, because Create may remove the window again when the slot has no challenge.
    Create();
}

void ChallengeWindow::Create() {
    const Challenge* challenge = CurrentChallenge();
    if (challenge == nullptr) {
        WindowHelpers::RemoveWindow();
        return;
    }
    // A copy of the id, so that OnClaim and the end signal refer to the challenge shown here even
    // if the slot's content changes.
    _challengeId = challenge->Id;
    if (ClaimRewardVideoBookPopup* popup = _claimRewardVideoBookPopup.Get()) {
        popup->Hide();
    }
    ChallengeRewardsView* rewards = _rewardsView.Get();
    if (rewards != nullptr) {
        rewards->SetStarImage(challenge->StarImageId);
        rewards->SetClaimRewardBookPopup(_claimRewardVideoBookPopup.Get());
        // Held in members so that Hide can end them; the callbacks capture this.
        claim_ = rewards->OnClaim.Subscribe([this] { OnClaim(); });
        updateView_ = rewards->OnUpdateView.Subscribe([this] { UpdateRewardsView(); });
    }
    if (UIController* ui = GameManager::UIController.Get()) {
        if (engine::GameObject* element = ui->GetTopElement(Resources::SPECIAL_ITEM)) {
            if (auto* timer = element->GetComponent<ChallengeTimerPanel>()) {
                timer->SetTrophyImage(challenge->TrophyImageId);
            }
        }
    }
    if (engine::Text* title = _titleText.Get()) {
        const LanguageManager* language = GameManager::LanguageManager.Get();
        // The key is built from the character: "Lucy" gives "Lucy_challenge_title". Without a
        // language manager the bare id is shown.
        title->SetText(language != nullptr
                           ? language->GetLockit(challenge->Character + "_challenge_title")
                           : challenge->Id);
    }
    std::vector<ChallengeModel> models;
    for (const ChallengeLocation& location : challenge->Locations) {
        models.push_back({*challenge, location, ChallengeType});
    }
    if (ChallengeScrollView* list = _scrollView.Get()) {
        // Subscribed before SetItems, so the signal is not missed if the list raises it during
        // that call.
        itemsAdded_ = list->OnItemsAdded.Subscribe([this] { OnItemsAdded(); });
        list->SetItems(std::move(models), true);
    }
    for (const CharacterData& character : _characters) {
        if (engine::GameObject* picture = character.Image.Get()) {
            // Sets both states, so a portrait left on by an earlier showing goes off. A character
            // without an entry leaves the place empty.
            picture->SetActive(character.Name == challenge->Character);
        }
    }
    if (ChallengeManager* challenges = GameManager::ChallengeManager.Get()) {
        challengeEnd_ = challenges->OnChallengeEnd.Subscribe([this](const Challenge& c) {
            // The signal can concern another challenge, so the id is compared before this window
            // is closed.
            if (c.Id == _challengeId) {
                PopAtEndOfFrame();
            }
        });
    }
    UpdateRewardsView();
}

// Starts the list at the top and scrolls to the first location that still lacks stars. With 5, 5
// and 2 stars the target is row 2; when every location is full it stays at 0.
void ChallengeWindow::OnItemsAdded() {
    ChallengeScrollView* list = _scrollView.Get();
    const Challenge* challenge = CurrentChallenge();
    const ChallengeManager* challenges = GameManager::ChallengeManager.Get();
    if (list == nullptr || challenge == nullptr || challenges == nullptr) {
        return;
    }
    list->JumpTo(0);
    int32_t target = 0;
    for (size_t i = 0; i < challenge->Locations.size(); ++i) {
        if (challenges->GetStars(challenge->Id, challenge->Locations[i]) <
            ChallengeLocation::STARS) {
            target = static_cast<int32_t>(i);
            break;
        }
    }
    list->ScrollToWithAnimation(target);
}

void ChallengeWindow::UpdateRewardsView() {
    const Challenge* challenge = CurrentChallenge();
    ChallengeManager* challenges = GameManager::ChallengeManager.Get();
    ChallengeRewardsView* view = _rewardsView.Get();
    if (challenge == nullptr || challenges == nullptr || view == nullptr) {
        return;
    }
    // The tier on offer follows the last one claimed: with 4 tiers, a last index of 1 offers tier
    // 2, and a last index of 3 gives 4, which is past the end and finishes the challenge.
    const int32_t next = challenges->GetLastRewardIndex(challenge->Id) + 1;
    if (next >= static_cast<int32_t>(challenge->RewardsGroup.size())) {
        view->Hide();
        // Listeners get a copy, so what they read does not change if one of them alters the
        // manager's own challenge.
        const Challenge collected = *challenge;
        challenges->OnLastRewardCollected.Dispatch(collected);
        PopAtEndOfFrame();
        return;
    }
    view->Show();
    view->UpdateView(challenge->RewardsGroup[static_cast<size_t>(next)],
                     challenges->GetTotalStars(*challenge));
}

void ChallengeWindow::OnClaim() {
    // Saved by the claim together with its grant.
    if (ChallengeManager* challenges = GameManager::ChallengeManager.Get()) {
        // Moves the index on by one and leaves the redraw to the view's OnUpdateView signal.
        challenges->SetLastRewardIndex(_challengeId,
                                       challenges->GetLastRewardIndex(_challengeId) + 1);
    }
}

// Static, with the Ref passed by value: the coroutine's frame holds its own Ref and touches no
// member, so it can outlive the window. Both pointers are fetched after the wait, since either may
// have gone by then.
engine::Routine ChallengeWindow::PopRoutine(engine::Ref<ChallengeWindow> self) {
    co_await engine::EndOfFrame();
    ChallengeWindow* window = self.Get();
    WindowManager* windows = GameManager::WindowManager.Get();
    if (window == nullptr || windows == nullptr) {
        co_return;
    }
    // A window on top is removed directly and a covered one by its type. If it has already left
    // the stack neither test holds, and no other window is removed by mistake.
    if (windows->IsLastWindow(window)) {
        windows->RemoveWindow();
    } else if (windows->HasWindowType<ChallengeWindow>()) {
        windows->RemoveWindowType<ChallengeWindow>();
    }
}

// Waiting keeps the removal out of the running call: UpdateRewardsView can get here from Create,
// while Show is still in progress.
void ChallengeWindow::PopAtEndOfFrame() {
    // On the map's clock: the window may be covered (and off) by then.
    if (MapController* map = GameManager::MapController.Get()) {
        map->StartRoutine(PopRoutine(engine::Ref<ChallengeWindow>(this)));
    } else {
        StartRoutine(PopRoutine(engine::Ref<ChallengeWindow>(this)));
    }
}

void ChallengeWindow::Hide() {
    BaseWindow::Hide();
    // Ends the callbacks before the object is switched off, so no signal reaches a hidden window.
    // The next Show subscribes again through Create.
    itemsAdded_.Reset();
    claim_.Reset();
    updateView_.Reset();
    challengeEnd_.Reset();
    if (ClaimRewardVideoBookPopup* popup = _claimRewardVideoBookPopup.Get()) {
        popup->Hide();
    }
    gameObject()->SetActive(false);
    if (UIController* ui = MapServices::Ui("ResetTopPanel")) {
        ui->ResetTopPanel();
    }
    SetMapCamerasRendering(true);
}

void ChallengeWindow::Close() {
    BaseWindow::Close();
    MapServices::PlaySound("button_click");
    // The flag blocks the removal but not the click sound or the base class's Close.
    if (!GameManager::DisableBackButton) {
        WindowHelpers::RemoveWindow();
    }
}

}  // namespace game

// The play side of the scene controller: finds and misses, the end of the
// search, the special object, the closing dialog, the results and the
// time-out, and the hint trail it draws.

#include "engine/anim/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Finger.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/audio/Sound.h"
#include "game/content/ContentManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/drops/SimpleDropController.h"
#include "game/hidden_object/FdCamera.h"
#include "game/hidden_object/FloatingTextController.h"
#include "game/hidden_object/HOSceneLogic.h"
#include "game/hidden_object/HOUIController.h"
#include "game/hidden_object/HoCamera.h"
#include "game/hidden_object/HoItem.h"
#include "game/hidden_object/HoObjectCounter.h"
#include "game/hidden_object/HoPanel.h"
#include "game/hidden_object/HoTimer.h"
#include "game/hidden_object/ReelCombo.h"
#include "game/hidden_object/TweenPath.h"
#include "game/hint/HintSwapper.h"
#include "game/leaderboard/LeaderboardManager.h"
#include "game/progression/challenges/ChallengeManager.h"
#include "game/save/PlayerManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvoManager.h"
#include "game/story/dialog/DialogManager.h"
#include "game/tools/DebugController.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/steps/TutorialStep2Controller.h"
#include "game/ui/WindowManager.h"

#include <algorithm>

namespace game {

namespace {

void PlaySound(std::string_view name) {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(name, 0.0f);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
}

// Runs the same report against both services through their common AnalyticsReporter base, so a
// caller writes it once. An empty slot is logged and does not keep the other service from getting
// the report.
template <typename Fn>
void ToBothReporters(Fn&& fn) {
    if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
        fn(static_cast<AnalyticsReporter&>(*analytics));
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", "Report");
    }
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        fn(static_cast<AnalyticsReporter&>(*orvo));
    } else {
        GameManager::LogEmptySlot("OrvoManager", "Report");
    }
}

// The two calls differ in their arguments, so each manager is called on its own type instead of
// through ToBothReporters.
void ReportEvent(const std::string& eventId) {
    if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
        analytics->ReportEvent(eventId);
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", "ReportEvent");
    }
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        orvo->ReportEvent(eventId, false);
    } else {
        GameManager::LogEmptySlot("OrvoManager", "ReportEvent");
    }
}

// The camera that draws the item: its half's camera in a split picture.
engine::Camera* PictureCameraFor(const HOSceneLogic& logic, const HoItem& item) {
    // A missing half camera does not end the search: the main camera below is tried next, and null
    // comes back only when that is missing too.
    if (logic.CurrentHoType() == HoType::Type::DIFFERENCES) {
        FdCamera* fd = item.IsFdLeft() ? logic.FdLeftCamera() : logic.FdRightCamera();
        if (fd != nullptr && fd->FdCameraObject() != nullptr) {
            return fd->FdCameraObject();
        }
    }
    game::HoCamera* main = logic.HoCamera();
    return main != nullptr ? main->HOCamera() : nullptr;
}

}  // namespace

// The order of steps matters here: the time since the last find is compared before this find
// overwrites it, and the bonus is raised before TakeItem multiplies the score by it.
void HOSceneLogic::OnHOItemSelected(HoItem* item) {
    // Stored before the checks, so that a tap on an item that cannot be taken right now is not
    // counted as a miss by OnFingerUp in the same frame.
    itemTapFrame_ = static_cast<int64_t>(engine::Time::frameCount());
    HoPanel* panel = hoPanel.Get();
    if (item == nullptr || panel == nullptr || !panel->CanItemBeTaken(item) || !sceneStarted) {
        return;
    }
    _lastItemPosition = item->ItemPosition();
    ReelCombo* reel = _reelCombo.Get();
    const double now = engine::Time::time();
    if (reel != nullptr) {
        // Two finds less than COMBO_TIME apart raise the bonus. The field's initial value of
        // -1.0e9 lies so far back that a first find measured against it raises nothing.
        if (_isComboActive && now - currentComboTime < Config::COMBO_TIME) {
            reel->IncreaseBonus();
        }
        // An inactive reel gets its rewards before TakeItem runs, because TakeItem asks IsActive
        // to decide on the bonus and the sound.
        if (!reel->IsActive()) {
            reel->Init(_comboRewards);
        }
    }
    currentComboTime = now;
    // A find wipes the misses counted so far, so only misses without a find between them add up to
    // the penalty.
    mistakeCounter = 0;
    TakeItem(item);
    UpdateMultiplierBadge();
    if (HoType::IsChallengeMode(hoType)) {
        if (HoObjectCounter* counter = hoObjectCounter.Get()) {
            counter->DecreaseCounter();
        }
    }
}

// Books one find. A special object goes to the inventory and scores nothing, while an ordinary
// item adds its score times the bonus. The find that empties the search list also ends the search
// through FinishHO.
bool HOSceneLogic::TakeItem(HoItem* item) {
    if (item == nullptr || currentLocation == nullptr) {
        return false;
    }
    const HOLocation& ho = currentLocation->hoLocation;
    const bool special = ho.IsSpecialItem(item->Id());
    ReelCombo* reel = _reelCombo.Get();
    const bool reelActive = reel != nullptr && reel->IsActive();
    if (special) {
        if (PlayerManager* player = GameManager::PlayerManager.Get()) {
            player->Inventory().AddToInventory(GameManager::MapId, GameManager::SectorId,
                                               GameManager::LocationId, item->Id());
        } else {
            GameManager::LogEmptySlot("PlayerManager", "AddToInventory");
        }
        // The special list and the search list are one list in the special phase.
        std::erase(specialItemsList, item);
    } else {
        // Without an active reel the bonus is 1. With an item score of 100 and a bonus of 3,
        // itemScore grows by 300 and the floating text receives both 100 and 300.
        const int32_t bonus = reelActive ? reel->CurrentBonus() : 1;
        itemScore += ho.itemScore * bonus;
        if (FloatingTextController* texts = floatingTextController.Get()) {
            texts->Add(ho.itemScore, ho.itemScore * bonus, item->ItemPosition(), false);
        }
    }
    // SetUpSpecialItem fills this vector by copying specialItemsList, so a special find has to be
    // erased from each of the two.
    std::erase(searchHOItemList, item);
    // The marker of an earlier hint may still point at this item, so a find hides it.
    if (engine::GameObject* marker = hintEndingObject.Get()) {
        marker->SetActive(false);
    }
    item->TakeItem();
    // A raised bonus sounds in the reel; so every find sounds once.
    if (reelActive && reel->CurrentBonus() == 1) {
        PlaySound(Sound::Combo);
    }
    // Checked after the erase, so the last find sees an empty list. The special flag tells
    // FinishHO which of the two searches has ended.
    if (searchHOItemList.empty()) {
        if (reel != nullptr) {
            reel->PutLastItem();
        }
        FinishHO(special);
    }
    return special;
}

// The frame is kept beside the flag so that OnFingerUp can tell a fresh mark from a stale one: a
// mark set in frame 100 still holds in frame 101 and is dropped from frame 102 on.
void HOSceneLogic::SetWasWindowClosed(bool closed) {
    wasWindowClosed = closed;
    windowClosedFrame_ = static_cast<int64_t>(engine::Time::frameCount());
}

// A release is a miss only after it passes each test in turn: a short press while the scene is
// started, off the interface, with no window just closed, no item reported in this frame, no tap
// area under it, and a camera that shows the point.
void HOSceneLogic::OnFingerUp(const engine::Finger& finger) {
    // A mark left from an earlier frame belonged to the release that closed the
    // window, which was over the window and not counted already.
    if (wasWindowClosed &&
        windowClosedFrame_ + 1 < static_cast<int64_t>(engine::Time::frameCount())) {
        wasWindowClosed = false;
    }
    // A press older than 0.1 is taken as a hold or a drag and not as a tap. Clearing the mark here
    // uses it up, so the next release is judged normally.
    if (finger.age > PrecisionAge || !sceneStarted || finger.isOverUi || wasWindowClosed) {
        wasWindowClosed = false;
        return;
    }
    // The release of a tap that found an item: the tap itself took it.
    if (itemTapFrame_ == static_cast<int64_t>(engine::Time::frameCount())) {
        return;
    }
    // A tap area under the finger spares the player a miss even when it reported no item in this
    // frame.
    if (HitTest(finger.screenPosition) != nullptr) {
        return;
    }
    engine::Camera* camera = TapCamera(finger.screenPosition);
    if (camera == nullptr) {
        // Between the halves of a split picture: no picture there.
        return;
    }
    const engine::Vec2 world = camera->ScreenToWorldPoint(finger.screenPosition);
    ShowWrongTap({world.x, world.y, 0.0f});
    if (engine::GameObject* mark = wrongTapObject.Get()) {
        int layer = 0;
        // The mark has to be on a layer that the tapped camera handles, or it might not show in
        // that half. The first match among left, right and 0 is taken, and 0 also remains when
        // none matches.
        for (int candidate : {LEFT_LAYER, RIGHT_LAYER, 0}) {
            if (camera->Culls(candidate)) {
                layer = candidate;
                break;
            }
        }
        mark->SetLayer(layer);
    }
    // The mark is already on screen in each state; the state decides only what the miss costs.
    // Before the start of play it costs nothing.
    switch (currentHOState) {
        case HOGameState::End:
            // Once the search is over a miss takes no points. With items left it still sounds, and
            // with an empty list the mark shown above is switched off again.
            if (!searchHOItemList.empty()) {
                PlaySound(Sound::WrongTap);
            } else if (engine::GameObject* mark = wrongTapObject.Get()) {
                mark->SetActive(false);
            }
            break;
        case HOGameState::Play:
            PlaySound(Sound::WrongTap);
            MistakeCheck();
            // Precision points go with each miss during play, while the time penalty in
            // MistakeCheck waits for the fourth.
            precisionScore -= Config::SUBTRACTION_PRECISION_SCORE;
            break;
        case HOGameState::Start:
            break;
    }
}

void HOSceneLogic::ShowWrongTap(engine::Vec3 point) {
    engine::GameObject* mark = wrongTapObject.Get();
    if (mark == nullptr) {
        return;
    }
    // Off and on again, so its effect starts over.
    mark->SetActive(false);
    mark->transform()->SetPosition(point);
    mark->SetActive(true);
    if (auto* renderer = mark->GetComponent<engine::SpriteRenderer>()) {
        // A fade left from the previous miss is stopped first, otherwise its completion would hide
        // the mark in the middle of the new one.
        engine::Tweens::Kill(renderer);
        renderer->SetColor(engine::Color::White());
        engine::Ref<engine::GameObject> ref(mark);
        engine::Tweens::Value(renderer, 1.0f, 0.0f, WRONG_TAP_MARK_TIME, [renderer](float a) {
            renderer->SetColor({1.0f, 1.0f, 1.0f, a});
        }).OnComplete([ref] {
            if (engine::GameObject* m = ref.Get()) {
                m->SetActive(false);
            }
        });
    }
}

// With MaxMistakes at 4, the first three misses only raise the counter. The fourth stops the
// combo, takes 5 seconds off the timer, shows the mistake screen and sets the counter back to 0.
void HOSceneLogic::MistakeCheck() {
    ++mistakeCounter;
    if (mistakeCounter < MaxMistakes) {
        return;
    }
    if (ReelCombo* reel = _reelCombo.Get()) {
        reel->StopCombo();
    }
    if (HoTimer* timer = _hoTimer.Get()) {
        timer->AddTime(-static_cast<float>(MISTAKE_PENALTY_SECONDS));
    }
    if (HOUIController* ui = GameManager::HOUIController.Get()) {
        ui->ShowMistakeScreen();
    } else {
        GameManager::LogEmptySlot("HOUIController", "ShowMistakeScreen");
    }
    mistakeCounter = 0;
}

void HOSceneLogic::UpdateMultiplierBadge() {
    engine::GameObject* badge = comboMultiplier.Get();
    if (badge == nullptr) {
        return;
    }
    // The badge needs an ordinary play, an assigned multiplier and a value of at least 2, so that
    // x1 is not shown. A multiplier of 3 gives the label x3.
    if (IsChallengePlay() || GameManager::ComboMultiplier < 2 ||
        !GameManager::IsComboMultiplierAssigned) {
        badge->SetActive(false);
        return;
    }
    badge->SetActive(true);
    if (engine::Text* text = comboMultiplierText.Get()) {
        std::string label = "x";
        label += std::to_string(GameManager::ComboMultiplier);
        text->SetText(label);
    }
}

void HOSceneLogic::HideMultiplierBadge() {
    if (engine::GameObject* badge = comboMultiplier.Get()) {
        badge->SetActive(false);
    }
}

void HOSceneLogic::StopTimer() {
    // The subscription goes first, so nothing the timer signals while it is being stopped can
    // reach this controller.
    timerFinished_.Reset();
    if (HoTimer* timer = _hoTimer.Get()) {
        timer->StopTimer();
        timer->Hide();
    }
}

// Runs when TakeItem has emptied the search list: after the ordinary items, and again after the
// special objects if that phase takes place. What follows is the tutorial's explanation, the
// special phase or the closing dialog, each after the same delay.
void HOSceneLogic::FinishHO(bool specialItem) {
    currentHOState = HOGameState::End;
    StopTimer();
    HideMultiplierBadge();
    // The score is worked out at the end of the ordinary search. A special find adds no points, so
    // it is not worked out again.
    if (!specialItem) {
        SetScore();
    }
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    if (tutorial != nullptr && tutorial->InTutorialMode && tutorial->IsTutorialCompleted("step1") &&
        !tutorial->IsTutorialCompleted("step2")) {
        // The tutorial explains the end first; the special item follows its tap.
        Invoke(Config::SHOW_WINDOW_DELAY_TIME, [this] {
            // As on the way without the tutorial: nothing is left to hint at.
            SetHintPanelVisibility(false);
            // Looked up again, because the manager found before the delay may be gone by now.
            NewTutorialManager* t = GameManager::NewTutorialManager.Get();
            TutorialStep2Controller* step = t != nullptr ? t->Step2.Get() : nullptr;
            if (step == nullptr) {
                GameManager::LogEmptySlot("TutorialStep2Controller", "StartStep3");
                // With no tutorial step to call back, the play would stop here, so it goes on to
                // the special object directly.
                OnHOItemsListEmpty();
                return;
            }
            // The callback waits for the player and may outlive the scene, so it holds a Ref that
            // can be tested instead of a bare pointer.
            engine::Ref<HOSceneLogic> self(this);
            step->StartStep3([self] {
                if (HOSceneLogic* logic = self.Get()) {
                    logic->OnHOItemsListEmpty();
                }
            });
        });
        return;
    }
    // Special objects follow only an ordinary search. When they are found, TakeItem calls this
    // method with specialItem true, so the phase cannot start itself again from here.
    if (!specialItem && !specialItemsList.empty()) {
        Invoke(Config::SHOW_WINDOW_DELAY_TIME, [this] {
            SetHintPanelVisibility(false);
            if (HoItem* first = SetUpSpecialItem()) {
                specialItemIdInUse = first->Id();
                if (HOUIController* ui = GameManager::HOUIController.Get()) {
                    ui->ShowSpecialItemWindow(specialItemIdInUse, hoType);
                }
            }
        });
        return;
    }
    // Reached after a special find, or after an ordinary search in a play without special objects.
    Invoke(Config::SHOW_WINDOW_DELAY_TIME, [this] { RunAfterDialog(); });
}

// Makes the special objects the new search list, switches on those the player does not own yet and
// gives the panel new slots for them. Returns the first one, or null when the list is empty.
HoItem* HOSceneLogic::SetUpSpecialItem() {
    searchHOItemList = specialItemsList;
    for (HoItem* item : searchHOItemList) {
        if (!IsItemOwned(item->Id(), true)) {
            item->SetActive(true);
        }
    }
    if (HoPanel* panel = hoPanel.Get()) {
        panel->CreateSlots(searchHOItemList, HoType::Type::SPECIAL_ITEM);
    }
    return searchHOItemList.empty() ? nullptr : searchHOItemList.front();
}

// The tutorial's way into the special phase. It does the work of the delayed branch in FinishHO,
// except that an empty list leads on to the closing dialog.
void HOSceneLogic::OnHOItemsListEmpty() {
    HoItem* first = SetUpSpecialItem();
    if (first == nullptr) {
        // The tutorial's location holds a special object for every star count
        // it is played at; without one the play goes on to its end.
        engine::Log::Error("content: \"{}\" has no special object at {} stars",
                           GameManager::LocationId, cacheStar);
        RunAfterDialog();
        return;
    }
    specialItemIdInUse = first->Id();
    if (HOUIController* ui = GameManager::HOUIController.Get()) {
        ui->ShowSpecialItemWindow(specialItemIdInUse, hoType);
    }
}

// Each path ends in OnAfterDialogCompleted, at once when there is nothing to show and otherwise
// when the dialog is over.
void HOSceneLogic::RunAfterDialog() {
    if (HOUIController* ui = GameManager::HOUIController.Get()) {
        ui->SetHUDVisibility(false);
    }
    // Because of the literal, the conditional yields a temporary string, which the reference keeps
    // alive until the end of the method. Without a location the dialog counts as empty.
    const std::string& dialog =
        currentLocation != nullptr ? currentLocation->hoLocation.dialogIdAfter : "";
    if (hoType == HoType::Type::TEST) {
        if (dialog.empty()) {
            OnAfterDialogCompleted();
            return;
        }
        // The answer of CreateDialog is not used here, so a TEST play waits for the dialog even if
        // the player has completed it before.
        CreateDialog(dialog);
        WaitForDialog(&HOSceneLogic::OnAfterDialogCompleted);
        return;
    }
    if (IsChallengePlay() || dialog.empty()) {
        OnAfterDialogCompleted();
        return;
    }
    // A false answer means the player has no lines left to see, so the play goes on without
    // waiting for a dialog.
    if (CreateDialog(dialog)) {
        WaitForDialog(&HOSceneLogic::OnAfterDialogCompleted);
        return;
    }
    OnAfterDialogCompleted();
}

void HOSceneLogic::OnAfterDialogCompleted() {
    // The results are saved once per play, whatever calls twice.
    if (resultsShown_) {
        return;
    }
    // Set before anything else happens, so a second call that arrives during the steps below
    // returns at once.
    resultsShown_ = true;
    HOUIController* ui = GameManager::HOUIController.Get();
    if (ui != nullptr) {
        ui->SetHUDVisibility(true);
        ui->ForceHideStartScreen();
    }
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        windows->RemoveWindow();
    }
    if (game::HoCamera* camera = hoCamera.Get()) {
        camera->DeactivateItemCamera();
    }
    if (engine::ParticleSystem* arc = underHintParticleSystem1.Get()) {
        arc->gameObject()->SetActive(false);
    }
    ShowPointSummaryWindow();
}

void HOSceneLogic::ReportPlayed() const {
    const std::string& id = GameManager::LocationId;
    ToBothReporters([&](AnalyticsReporter& r) { r.ReportLocationPlayed(id); });
}

// Adds the score to the challenge, saves it, reports it and opens the challenge summary. Without a
// running challenge nothing is added or reported here, and the window opens with 0 as both the old
// and the new score.
void HOSceneLogic::ShowChallengeResults() {
    const ChallengeManager::PlayChallengeData* play = ChallengeManager::SelectedPlay();
    const int32_t type = ChallengeType();
    const Challenge* challenge = PlayedChallenge();
    // Copies: the play and the challenge may end while the summary is open.
    const std::string challengeId = challenge != nullptr ? challenge->Id : std::string();
    const std::string locationId =
        play != nullptr ? play->Location.HoChallengeLocation.Id : std::string();
    int32_t oldScore = 0;
    int32_t newScore = 0;
    int32_t starsBefore = 0;
    int32_t starsAfter = 0;
    if (challenge != nullptr) {
        ChallengeManager& challenges = *GameManager::ChallengeManager;
        // The star total and the old score have to be read before AddScore, and the star total
        // again after it, so that the two sides can be compared.
        starsBefore = challenges.GetTotalStars(*challenge);
        oldScore = challenges.GetScore(challengeId, locationId);
        newScore = challenges.AddScore(challengeId, locationId, score);
        starsAfter = challenges.GetTotalStars(*challenge);
        if (PlayerManager* player = GameManager::PlayerManager.Get()) {
            player->SaveData();
        } else {
            GameManager::LogEmptySlot("PlayerManager", "SaveData");
        }
    }
    HOUIController* ui = GameManager::HOUIController.Get();
    if (ui != nullptr) {
        ui->HideForegroundCanvas();
    }
    SetHintPanelVisibility(false);
    if (challenge != nullptr) {
        ToBothReporters([&](AnalyticsReporter& r) {
            r.ReportChallengeLocationPlayed(challengeId, locationId);
        });
        // Only a changed total is reported, and the new total is sent, not the gain: going from 4
        // to 6 stars sends 6.
        if (starsAfter != starsBefore) {
            ToBothReporters(
                [&](AnalyticsReporter& r) { r.ReportChallengeStars(challengeId, starsAfter); });
        }
    }
    if (ui != nullptr) {
        ui->ShowChallengeSummaryWindow(type, score, oldScore, newScore);
    } else {
        GameManager::LogEmptySlot("HOUIController", "ShowChallengeSummaryWindow");
    }
}

void HOSceneLogic::ShowPointSummaryWindow() {
    ++GameManager::LocationsPlayedCounter;
    ReportPlayed();
    // A challenge play scores for the challenge only: no best score, stars,
    // rewards, leaderboard or completion events.
    if (IsChallengePlay()) {
        ShowChallengeResults();
        return;
    }
    PlayerManager* player = GameManager::PlayerManager.Get();
    EventManager* events = GameManager::EventManager.Get();
    // A copy, so that the id stays the same through the dispatches below, whose listeners are free
    // to change the global one.
    const std::string locationId = GameManager::LocationId;
    int32_t oldBest = 0;
    if (player != nullptr) {
        // The old total and the old best are read before AddScore books this play; afterwards they
        // could no longer serve as the values to compare with.
        const int32_t oldTotal =
            player->GetTotalScore(GameManager::MapId, GameManager::SectorId, locationId);
        oldBest = player->GetScore(GameManager::MapId, GameManager::SectorId, locationId);
        AddScore();
        // The first scored play: a location without a record reads 0, one
        // unlocked from the map stores -1.
        if (oldBest <= 0 && events != nullptr) {
            events->OnHOComplete.Dispatch(locationId);
        }
        // A first scored play sends OnHOComplete and then OnHOPlayed, a later one only OnHOPlayed.
        if (events != nullptr) {
            events->OnHOPlayed.Dispatch(locationId);
        }
        // The player's place before and after this play's score replaces the old one.
        int32_t oldPlace = 0;
        int32_t newPlace = 0;
        if (LeaderboardManager* boards = GameManager::LeaderboardManager.Get()) {
            // The place is read on both sides of UpdatePerson. It stays 0 when the board returns
            // no entry for the player.
            if (auto before = boards->GetPerson(locationId, PlayerName)) {
                oldPlace = before->Place;
            }
            boards->UpdatePerson(locationId, PlayerName, score);
            if (auto after = boards->GetPerson(locationId, PlayerName)) {
                newPlace = after->Place;
            }
        } else {
            GameManager::LogEmptySlot("LeaderboardManager", "UpdatePerson");
        }
        rewardsData = AddRewards();
        const HOLocation& ho = currentLocation->hoLocation;
        scoreData = ScoreData{};
        scoreData.MaxAvailableScore = maxAvailableScore;
        scoreData.OldTotalScore = oldTotal;
        scoreData.Score = score;
        scoreData.OldScore = oldBest;
        scoreData.ItemScore = itemScore;
        scoreData.TimeScore = timeScore;
        scoreData.HintScore = hintScore;
        scoreData.PrecisionScore = precisionScore;
        scoreData.OldLeaderboardPlace = oldPlace;
        scoreData.NewLeaderboardPlace = newPlace;
        scoreData.AddedNormalBook = addedLootBoxType == LootBoxType::NORMAL_BOX;
        scoreData.AddedSpecialBook = addedLootBoxType == LootBoxType::SPECIAL_BOX;
        // A version of -1 is raised to 0 before the cast, which would otherwise turn it into a
        // huge index. With two wheels, version 1 takes the second and version 2 gets an empty id.
        const auto version = static_cast<size_t>(std::max(0, GameManager::SceneVersion));
        scoreData.WheelOfFortuneId =
            version < ho.wheelsOfFortune.size() ? ho.wheelsOfFortune[version] : std::string();
        if (ContentManager* content = GameManager::ContentManager.Get()) {
            if (const AdditionalFeature* feature =
                    content->GetAdditionalFeature(GameManager::MapId)) {
                scoreData.WheelOfFortuneAds = feature->gameParameters.hoWheelOfFortuneAds;
            }
        }
    } else {
        GameManager::LogEmptySlot("PlayerManager", "AddScore");
    }
    HOUIController* ui = GameManager::HOUIController.Get();
    if (ui != nullptr) {
        ui->HideForegroundCanvas();
    }
    SetHintPanelVisibility(false);
    if (ui != nullptr) {
        // The window learns from a non-empty id that a special object was offered in this play.
        // The last argument marks a new best, and a score equal to the old best does not count as
        // one.
        ui->ShowSummaryWindow(scoreData, rewardsData, specialItemIdInUse,
                              !specialItemIdInUse.empty(), oldBest < score);
    } else {
        GameManager::LogEmptySlot("HOUIController", "ShowSummaryWindow");
    }
}

// Ends a play that ran out of time. It stops the game and the timer, prepares a first-time player
// for another try, opens the failure window and reports the loss. The score is not booked here.
void HOSceneLogic::OnTimeFinish() {
    currentHOState = HOGameState::End;
    // Nothing more is found once the time is up, also where no window covers
    // the picture.
    StopGame();
    if (ReelCombo* reel = _reelCombo.Get()) {
        reel->PutLastItem();
    }
    // Dropped so that one run of the timer cannot be handled as finished twice.
    timerFinished_.Reset();
    if (HoTimer* timer = _hoTimer.Get()) {
        timer->StopTimer();
    }
    HideMultiplierBadge();
    PlayerManager* player = GameManager::PlayerManager.Get();
    // A total below 1 means the player has not scored here yet. It decides on the dialog reset and
    // the location's event below, and a missing PlayerManager is treated the same way.
    const int32_t total = player != nullptr
                              ? player->GetTotalScore(GameManager::MapId, GameManager::SectorId,
                                                      GameManager::LocationId)
                              : 0;
    const bool challenge = IsChallengePlay();
    if (challenge) {
        SetHintPanelVisibility(false);
        if (const Challenge* played = PlayedChallenge()) {
            const std::string challengeId = played->Id;
            const std::string locationId =
                ChallengeManager::SelectedPlay()->Location.HoChallengeLocation.Id;
            ToBothReporters([&](AnalyticsReporter& r) {
                r.ReportChallengeLocationFailed(challengeId, locationId);
            });
        }
    } else {
        if (total < 1 && currentLocation != nullptr &&
            !currentLocation->hoLocation.dialogIdBefore.empty()) {
            // The opening dialog plays again on the next try.
            if (DialogManager* dialogs = GameManager::DialogManager.Get()) {
                dialogs->RemoveCompletedDialog(currentLocation->hoLocation.dialogIdBefore);
            } else {
                GameManager::LogEmptySlot("DialogManager", "RemoveCompletedDialog");
            }
        }
        SetHintPanelVisibility(false);
    }
    if (HOUIController* ui = GameManager::HOUIController.Get()) {
        ui->ShowFailureWindow(ChallengeType());
    } else {
        GameManager::LogEmptySlot("HOUIController", "ShowFailureWindow");
    }
    const std::string& id = GameManager::LocationId;
    ToBothReporters([&](AnalyticsReporter& r) { r.ReportLocationFailed(id); });
    // On a loss the location's own event is sent only while the player has no score here, and not
    // for a challenge play.
    if (!challenge && total < 1 && currentLocation != nullptr &&
        !currentLocation->hoLocation.eventId.empty()) {
        ReportEvent(currentLocation->hoLocation.eventId);
    }
    ReportPlayed();
    // Counted as in ShowPointSummaryWindow, so lost and completed plays weigh the same.
    ++GameManager::LocationsPlayedCounter;
}

// The resource is granted first. The floating text and the flying icon only show it, so the early
// return below costs the player nothing.
void HOSceneLogic::OnReelRewardObtained(Config::Resources resource, int32_t value) {
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->AddResource(resource, value, std::string(), true, true, false);
    } else {
        GameManager::LogEmptySlot("PlayerManager", "AddResource");
    }
    if (FloatingTextController* texts = floatingTextController.Get()) {
        texts->Add(value, value, _lastItemPosition, true);
    }
    SimpleDropController* drops = _simpleDropController.Get();
    game::HoCamera* camera = hoCamera.Get();
    engine::Engine* engine = engine::Engine::Current();
    if (drops == nullptr || engine == nullptr) {
        return;
    }
    // From the last find on screen to beyond the screen's top left corner.
    engine::Vec3 start = _lastItemPosition;
    // A find is stored as a world position, while the icon flies in screen space. The main camera
    // converts it when active, otherwise the left difference camera does.
    if (camera != nullptr && camera->HOCamera() != nullptr &&
        camera->HOCamera()->isActiveAndEnabled()) {
        start = camera->HOCamera()->WorldToScreenPoint(_lastItemPosition);
    } else if (FdCamera* fd = fdLeftCamera.Get(); fd != nullptr && fd->FdCameraObject()) {
        start = fd->FdCameraObject()->WorldToScreenPoint(_lastItemPosition);
    }
    start.z = 0.0f;
    const auto height = static_cast<float>(engine->screenHeight());
    // Screen y grows upwards, so adding to the height leaves the screen at the top: on a screen
    // 1080 high the icon ends at (-100, 1180).
    const engine::Vec3 end{-100.0f, height + 100.0f, 0.0f};
    drops->MakeBoughtResourceAnimation(start, end, resource, value, true);
}

void HOSceneLogic::OnTutorialCompleted() {
    if (HOUIController* ui = GameManager::HOUIController.Get()) {
        ui->ShowPauseButton();
    }
}

void HOSceneLogic::SelectAllItems() {
    if (!DebugController::IsEnabled()) {
        return;
    }
    for (HoItem* item : searchHOItemList) {
        item->ChangeItemColor({1.0f, 0.0f, 0.0f, 1.0f});
    }
}

// Plays in stages: the trail flies from the hint button to the item in 0.75 seconds, the marker
// appears there, and the trail then fades out over another 0.75 seconds before it is switched off.
void HOSceneLogic::UseHintTrailAnimation(HoItem* item) {
    if (item == nullptr) {
        return;
    }
    if (ReelCombo* reel = _reelCombo.Get()) {
        reel->StopCombo();
    }
    engine::GameObject* trail = hintTrailObject.Get();
    game::HoCamera* cameras = hoCamera.Get();
    engine::Camera* itemCamera = cameras != nullptr ? cameras->ItemCamera() : nullptr;
    engine::Camera* pictureCamera = PictureCameraFor(*this, *item);
    // The marker is placed now but stays hidden until the trail arrives. It takes the item's
    // layer, so that in a split picture it shows in the same half as the item.
    if (engine::GameObject* marker = hintEndingObject.Get()) {
        marker->SetActive(false);
        marker->transform()->SetPosition(item->ItemPosition());
        marker->SetLayer(item->gameObject()->layer());
    }
    if (trail == nullptr || itemCamera == nullptr || pictureCamera == nullptr) {
        return;
    }
    // The trail flies over the interface, in the item camera's world.
    engine::Vec2 buttonScreen{};
    if (engine::RectTransform* button = mainHintRectTransform.Get()) {
        // Corners 0 and 2 lie diagonally opposite, so their average is the button's centre: (100,
        // 40) and (180, 120) give (140, 80).
        const auto corners = button->GetWorldCorners();
        buttonScreen = (corners[0] + corners[2]) * 0.5f;
    }
    const engine::Vec2 a2 = itemCamera->ScreenToWorldPoint(buttonScreen);
    // The item belongs to another camera's world, so its position goes to the screen through the
    // camera that draws it and from there into the item camera's world, where the button's point
    // already is.
    const engine::Vec2 itemScreen = pictureCamera->WorldToScreenPoint(item->ItemPosition().xy());
    const engine::Vec2 b2 = itemCamera->ScreenToWorldPoint(itemScreen);
    const engine::Vec3 a{a2.x, a2.y, 0.0f};
    const engine::Vec3 b{b2.x, b2.y, 0.0f};
    // Bends the path by setting one control point 250 to the left of and below the start, and the
    // other 250 to the right of and above the end.
    const engine::Vec3 bend{HINT_TRAIL_CONTROL, HINT_TRAIL_CONTROL, 0.0f};
    // The flight runs on the transform and the fade on the object, so both are stopped. A fade
    // left from the last hint would switch the new trail off in mid-flight.
    engine::Tweens::Kill(trail->transform());
    engine::Tweens::Kill(trail);
    trail->transform()->SetPosition(a);
    trail->SetActive(true);
    if (engine::ParticleSystem* particles = hintParticleRenderer.Get()) {
        // Set for each flight, because a fade that was stopped halfway leaves a lower alpha
        // behind.
        particles->startColor.a = HINT_TRAIL_ALPHA;
        particles->Play();
    }
    engine::Ref<HOSceneLogic> self(this);
    engine::Ref<HoItem> target(item);
    engine::Tweens::Path(trail->transform(), TweenPath::FromLibraryOrder(a, a - bend, b + bend, b),
                         HINT_TRAIL_TIME)
        .OnComplete([self, target] {
            HOSceneLogic* logic = self.Get();
            if (logic == nullptr) {
                return;
            }
            HoItem* hinted = target.Get();
            const auto& list = logic->searchHOItemList;
            // The item may have been found while the trail was flying. TakeItem has then removed
            // it from the list, and showing the marker would point at an empty spot.
            if (hinted != nullptr && std::find(list.begin(), list.end(), hinted) != list.end()) {
                if (engine::GameObject* marker = logic->hintEndingObject.Get()) {
                    marker->SetActive(true);
                }
            }
            engine::GameObject* t = logic->hintTrailObject.Get();
            if (t == nullptr) {
                return;
            }
            // The fade can outlast the controller, so it keeps its own Ref to the particles
            // instead of going through logic.
            engine::Ref<engine::ParticleSystem> particles = logic->hintParticleRenderer;
            auto tint = [particles](float alpha) {
                if (engine::ParticleSystem* p = particles.Get()) {
                    p->startColor.a = alpha;
                    p->endColor.a = 0.0f;
                }
            };
            engine::Ref<engine::GameObject> trailRef(t);
            engine::Tweens::Value(t, HINT_TRAIL_ALPHA, 0.0f, HINT_TRAIL_TIME, tint)
                .OnComplete([trailRef, tint] {
                    if (engine::GameObject* go = trailRef.Get()) {
                        go->SetActive(false);
                    }
                    // Restores the alpha once the trail is off, so the change is not seen and the
                    // next flight does not start invisible.
                    tint(HINT_TRAIL_ALPHA);
                });
        });
}

// Turns the refill progress into the angle of both arcs: 0.25 gives 90 degrees and 1 gives the
// full circle. The hint type makes no difference.
void HOSceneLogic::OnHintRefilled(int32_t /*type*/, float progress) {
    for (const engine::Ref<engine::ParticleSystem>& arc :
         {underHintParticleSystem1, underHintParticleSystem2}) {
        if (engine::ParticleSystem* p = arc.Get()) {
            p->arcDegrees = progress * 360.0f;
        }
    }
}

void HOSceneLogic::DecreaseHintScore() {
    hintScore -= Config::SUBTRACTION_HINT_SCORE;
}

void HOSceneLogic::SetHintPanelVisibility(bool visible) {
    // The swapper kept here and its neighbours, one per hint kind.
    HintSwapper* main = hintSwapper.Get();
    if (main == nullptr) {
        return;
    }
    // The search starts from the parent because the other swappers sit beside the stored one, not
    // below it. Without a parent only the stored swapper is changed.
    engine::Transform* panel = main->transform()->parent();
    if (panel == nullptr) {
        main->SetVisibility(visible);
        return;
    }
    for (HintSwapper* swapper : panel->gameObject()->GetComponentsInChildren<HintSwapper>(true)) {
        swapper->SetVisibility(visible);
    }
}

}  // namespace game

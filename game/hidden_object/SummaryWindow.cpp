// The summary's sequence: creation, the timed steps, the skip, the end state
// and the wheel's extra points. The buttons and offers are in
// SummaryWindowButtons.cpp, the object tree in SummaryWindowTemplate.cpp.

#include "game/hidden_object/SummaryWindow.h"

#include "game/loot/ClaimBookPopup.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Gestures.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/content/ContentManager.h"
#include "game/content/records/WheelOfFortuneRecords.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/hidden_object/HOSceneExit.h"
#include "game/hidden_object/HOSceneLogic.h"
#include "game/hidden_object/HOUIController.h"
#include "game/hidden_object/HoCamera.h"
#include "game/hidden_object/InventoryManager.h"
#include "game/hidden_object/NewRecordPopup.h"
#include "game/hidden_object/SpecialItemPopup.h"
#include "game/hidden_object/StarSlot.h"
#include "game/hidden_object/SummaryRewardSlot.h"
#include "game/localization/LanguageManager.h"
#include "game/minigames/wheel/GameLoader.h"
#include "game/save/PlayerManager.h"
#include "game/shop/EnergyManager.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/steps/TutorialStep4Controller.h"
#include "game/tutorial/steps/TutorialStep9Controller.h"
#include "game/ui/WindowHelpers.h"

#include <fmt/format.h>
#include <cmath>

namespace game {

namespace {

// Serves both as the delay between two steps and as the length of the tweens they start, so one
// effect ends about when the next begins. Changing it stretches the whole star sequence evenly.
constexpr float kStep = 0.25f;
constexpr float kCountTime = 0.5f;
constexpr float kTapDelay = 0.1f;
// An event listener is removed with the same key it was added with, so the special item and record
// listeners can be dropped on their own during a skip.
constexpr const char* kListenerKey = "SummaryWindow";
constexpr const char* kSpecialKey = "SummaryWindow.special";
constexpr const char* kRecordKey = "SummaryWindow.record";

std::string Lockit(const std::string& id) {
    LanguageManager* language = GameManager::LanguageManager.Get();
    return language != nullptr ? language->GetLockit(id) : id;
}

// Overload for plain objects; the template below handles components by going through their
// gameObject. Both ignore an empty reference, so optional parts of the window need no check at the
// call.
void SetActive(const engine::Ref<engine::GameObject>& ref, bool on) {
    if (engine::GameObject* go = ref.Get()) {
        go->SetActive(on);
    }
}

template <typename T>
void SetActive(const engine::Ref<T>& ref, bool on) {
    if (T* c = ref.Get()) {
        c->gameObject()->SetActive(on);
    }
}

// Does nothing when no scene logic or camera exists. The wheel switches the cameras off when it is
// ready, and the ways back to the summary switch them on again.
void EnableSceneCameras(bool on) {
    HOSceneLogic* logic = GameManager::HOSceneLogic.Get();
    if (HoCamera* camera = logic != nullptr ? logic->HoCamera() : nullptr) {
        camera->EnableCameras(on);
    }
}

// Thresholds returns a reference, so the empty list must outlive the call.
const std::vector<int32_t> kNoThresholds;

}  // namespace

// Depends on currentLoc, which Create sets. With no location the list is empty and loops over the
// stars run zero times.
const std::vector<int32_t>& SummaryWindow::Thresholds() const {
    return currentLoc != nullptr ? currentLoc->hoLocation.stars : kNoThresholds;
}

// The handlers capture this, so OnDestroy has to release each subscription made here. A missing
// manager is logged and costs just its own updates.
void SummaryWindow::Awake() {
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        // Timer starts and timer ends share one handler.
        timeStart_ =
            timers->OnTimeStart.Subscribe([this](const std::string& id) { OnTimeEnd(id); });
        timeEnd_ = timers->OnTimeEnd.Subscribe([this](const std::string& id) { OnTimeEnd(id); });
    } else {
        GameManager::LogEmptySlot("TimeManager", "OnTimeEnd");
    }
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Add(EventManager::FACEBOOK_CONNECTED, this, kListenerKey,
                    [this] { OnFacebookConnected(); });
        wheelReward_ = events->OnWheelOfFortuneReward.Subscribe(
            [this](const WheelOfFortuneReward& r) { OnWheelOfFortuneRewardDrawn(r); });
    } else {
        GameManager::LogEmptySlot("EventManager", "OnWheelOfFortuneReward");
    }
    if (EnergyManager* energy = GameManager::EnergyManager.Get()) {
        energyStatus_ =
            energy->OnInfinityEnergyStatusChanged.Subscribe([this] { SetPlayButtonBackground(); });
    } else {
        GameManager::LogEmptySlot("EnergyManager", "OnInfinityEnergyStatusChanged");
    }
}

// Also removes the popup listeners that SetUpOpening and OnLastPartTotalScoreCompleted may have
// left waiting, since their callbacks would otherwise run on a destroyed window.
void SummaryWindow::OnDestroy() {
    timeStart_.Reset();
    timeEnd_.Reset();
    wheelReward_.Reset();
    energyStatus_.Reset();
    StopTapToSkip();
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Remove(EventManager::FACEBOOK_CONNECTED, this, kListenerKey);
        events->Remove(SpecialItemPopupAnimationCompleted, this, kSpecialKey);
        events->Remove(NewRecordPopupAnimationCompleted, this, kRecordKey);
    }
}

// Places the resource rewards first, then the collection item, and hides what is left. With 3
// rewards, a collection item and 5 slots, the rewards take slots 0 to 2, the item takes slot 3 and
// slot 4 is hidden. Rewards beyond the row are logged and not drawn. It reads myRewardsData, so
// that must be set first.
void SummaryWindow::FillRewardRow(const std::vector<engine::Ref<SummaryRewardSlot>>& row) {
    const auto& rewards = myRewardsData.rewards;
    size_t next = 0;
    for (size_t i = 0; i < rewards.size(); ++i) {
        if (i < row.size() && row[i]) {
            row[i]->Create(rewards[i], std::nullopt);
        } else {
            engine::Log::Error("summary: {} rewards for {} reward slots", rewards.size(),
                               row.size());
        }
        next = i + 1;
    }
    if (myRewardsData.collection) {
        if (next < row.size() && row[next]) {
            row[next]->Create(std::nullopt, myRewardsData.collection);
        }
        // Advances even when the item had no slot; the hiding loop then simply starts past the end
        // of the row.
        ++next;
    }
    for (size_t i = next; i < row.size(); ++i) {
        if (row[i]) {
            row[i]->Hide();
        }
    }
}

// Loads the data of one play and puts the window in its starting state; the sequence itself starts
// later, from OnEnable. The order matters: the reward data comes before FillRewardRow, and
// currentLoc before the first use of Thresholds.
void SummaryWindow::Create(const ScoreData& scoreData, const RewardObject& rewardsData,
                           const std::string& specialItemId, bool isSpecialItem,
                           bool isScoreRecord) {
    SetActive(energyIconsContainer, false);
    myScoreData = scoreData;
    myRewardsData = rewardsData;
    mySpecialItemId = specialItemId;
    addSpecialItemAnimation = isSpecialItem;
    addScoreRecordAnimation = isScoreRecord;
    // The collection item counts as one more reward, so 3 resources and an item give 4.
    // OnNextRewardAnimation uses this to tell when the last one has been shown.
    maxRewards =
        static_cast<int32_t>(rewardsData.rewards.size()) + (rewardsData.collection ? 1 : 0);
    // Progress counters and one-time flags go back to their start, so a window that already ran a
    // sequence can run another. A leftover sequenceEnded_ or skipped_ would stop the new one.
    currentScoreComponentIndex = 0;
    totalScorePart = 0;
    currentRewardIndex = 0;
    extraScore = 0;
    glowEffectIndex = -1;
    disableSkipTap = false;
    wasClaimBookPopupOpened = false;
    showExtraEnergyWindow = true;
    sequenceEnded_ = false;
    skipped_ = false;
    extraPointsApplied_ = false;
    step2Started_ = false;
    if (engine::Text* text = scoreText.Get()) {
        text->SetText("0");
    }
    // The second set of stars and rewards stays hidden unless the player skips; OnFingerTap then
    // shows it in place of the animated set.
    for (const auto& slot : starSlotsAfterSkip) {
        SetActive(slot, false);
    }
    for (const auto& slot : rewardSlotsAfterSkip) {
        SetActive(slot, false);
    }
    // The order here is the order in which the parts are shown and added to the total.
    scoreComponentData = {{Lockit("precision"), scoreData.PrecisionScore},
                          {Lockit("hint"), scoreData.HintScore},
                          {Lockit("items"), scoreData.ItemScore},
                          {Lockit("time"), scoreData.TimeScore}};
    FillRewardRow(rewardSlots);
    // The clip brings each reward in; until then it is folded away.
    for (const auto& slot : rewardSlots) {
        if (SummaryRewardSlot* s = slot.Get()) {
            s->transform()->SetLocalScale({0.0f, 0.0f, 1.0f});
        }
    }

    const ContentManager* content = GameManager::ContentManager.Get();
    currentLoc = content != nullptr
                     ? content->GetLocation(GameManager::MapId, GameManager::SectorId,
                                            GameManager::LocationId)
                     : nullptr;
    PlayerManager* player = GameManager::PlayerManager.Get();
    currentTotalScore = player != nullptr
                            ? player->GetTotalScore(GameManager::MapId, GameManager::SectorId,
                                                    GameManager::LocationId)
                            : 0;
    // The two states are the ends of the star animation: the location's total before this play and
    // the total the player has now. Each holds the index of the star being filled and how full it
    // is.
    prevStarData = StarAnimationData::From(scoreData.OldTotalScore, Thresholds());
    nextStarData = StarAnimationData::From(currentTotalScore, Thresholds());
    if (starSlots.size() < Thresholds().size()) {
        engine::Log::Error("summary: {} stars for {} thresholds", starSlots.size(),
                           Thresholds().size());
    }
    for (size_t j = 0; j < starSlots.size(); ++j) {
        if (StarSlot* star = starSlots[j].Get()) {
            star->gameObject()->SetActive(true);
            star->RemoveGlowEffect();
            star->ResetUnderText();
            star->SetSpecialItem(false);
            // Stars before the old index start full and the others empty. With index 1, star 0 is
            // full and star 1 starts at 0 even if it was partly filled, because
            // OnStep1AnimationCompleted animates that part.
            star->Create(static_cast<int32_t>(j) < prevStarData.Index ? 1.0f : 0.0f, false);
            star->SetAllAlpha(0.0f);
        }
    }
    // The first star still to earn whose special object is not owned anywhere
    // on the map shows that object's outline.
    const std::vector<int32_t>& stars = Thresholds();
    for (size_t l = 0; l < stars.size() && currentLoc != nullptr; ++l) {
        // A total equal to the threshold does not count as earned. With thresholds 100, 200 and
        // 300 and a total of 200, star 0 is passed over and the search begins at star 1.
        if (currentTotalScore > stars[l]) {
            continue;
        }
        const auto& objects = currentLoc->hoLocation.specialObjects;
        // A star without a special object does not end the search; the next unearned star is
        // tried.
        if (l >= objects.size() || objects[l].empty()) {
            continue;
        }
        if (player != nullptr &&
            player->Inventory().IsItemInInventory(GameManager::MapId, GameManager::SectorId,
                                                  GameManager::LocationId, objects[l], true)) {
            continue;
        }
        // Both sets are marked, since it is not yet known which one the player will end up seeing.
        for (auto* row : {&starSlots, &starSlotsAfterSkip}) {
            if (l < row->size() && (*row)[l]) {
                (*row)[l]->SetSpecialItem(true);
            }
        }
        break;
    }
    if (engine::GameObject* badge = comboMultiplier.Get()) {
        badge->SetActive(false);
    }
    if (engine::Animator* a = animator.Get()) {
        // EndSequence switches the animator off, and SetTrigger ignores a disabled one, so it has
        // to be on before the clips can run again.
        a->SetEnabled(true);
        a->Play("SummaryWindowIdle");
    }
    SetUpButtons();
}

// Create must have run before this, because activating the object leads to OnEnable, which starts
// the sequence from the stored data.
void SummaryWindow::Show() {
    BaseWindow::Show();
    gameObject()->SetActive(true);
    if (HOUIController* ui = GameManager::HOUIController.Get()) {
        ui->ShowBlend();
    }
}

void SummaryWindow::Hide() {
    BaseWindow::Hide();
    gameObject()->SetActive(false);
    if (HOUIController* ui = GameManager::HOUIController.Get()) {
        ui->HideBlend();
    }
}

void SummaryWindow::Close() {
    WindowHelpers::RemoveWindow();
}

void SummaryWindow::OnEnable() {
    // The factory's first activation only builds the window.
    if (!setupAnimation) {
        setupAnimation = true;
        return;
    }
    SetUpOpening();
}

// Starts the delayed tap handling and the first step side by side. Step 1 waits for the special
// item popup to report its end when there is one, and otherwise begins at once. A window enabled
// again after its sequence has ended replays nothing.
void SummaryWindow::SetUpOpening() {
    StartRoutine(OpeningRoutine());
    if (sequenceEnded_) {
        return;
    }
    if (addSpecialItemAnimation && specialItemPopup) {
        // The listener is added before the popup is shown, so its completion can't be missed.
        if (EventManager* events = GameManager::EventManager.Get()) {
            events->AddOnce(SpecialItemPopupAnimationCompleted, this, kSpecialKey,
                            [this] { StartStep1(); });
        }
        specialItemPopup->SetSpecialItem(mySpecialItemId);
        specialItemPopup->Show();
    } else {
        StartStep1();
    }
}

// The flag is read after the wait, so a sequence that ended in the meantime gets neither the hint
// nor the tap handler.
engine::Routine SummaryWindow::OpeningRoutine() {
    co_await engine::Wait(kTapDelay);
    if (!disableSkipTap) {
        SetActive(tapToSkipText, true);
        SubscribeTapToSkip();
    }
}

// Called at the opening and again from StartStep3, because OnStarsChanged turns taps off while the
// book and wheel are open.
void SummaryWindow::SubscribeTapToSkip() {
    if (disableSkipTap && sequenceEnded_) {
        return;
    }
    fingerTap_ = engine::Gestures::Get().fingerTap.Subscribe(
        [this](const engine::Finger& f) { OnFingerTap(f); });
    tapSubscribed_ = true;
}

void SummaryWindow::StopTapToSkip() {
    fingerTap_.Reset();
    tapSubscribed_ = false;
}

// Triggers are dropped once EndSequence has disabled the animator, so a late callback can't
// restart a clip.
void SummaryWindow::SetTrigger(const char* trigger) {
    if (engine::Animator* a = animator.Get(); a != nullptr && a->enabled()) {
        a->SetTrigger(trigger);
    }
}

void SummaryWindow::StartStep1() {
    SetTrigger("Stars");
}

// Fills the star the player had reached before this play, in four steps of 0.25 s: fill at 0.25,
// percent text at 0.5, glow at 0.75 and the score background at 1.0. If the index lies past the
// last slot the reference is empty: the star effects are left out, but the sound and the final
// trigger still come.
void SummaryWindow::OnStep1AnimationCompleted() {
    const engine::Ref<StarSlot> star = prevStarData.Index < static_cast<int32_t>(starSlots.size())
                                           ? starSlots[static_cast<size_t>(prevStarData.Index)]
                                           : engine::Ref<StarSlot>();
    const float fill = prevStarData.FillAmount;
    // The callbacks hold a reference and look the star up again each time, because a skip destroys
    // these stars.
    Later(kStep, [this, star, fill] {
        HOSceneExit::PlaySound("collect");
        if (StarSlot* s = star.Get()) {
            s->AnimateFillAmount(0.0f, fill, kStep);
        }
        Later(kStep, [this, star, fill] {
            if (StarSlot* s = star.Get()) {
                s->AnimateUnderPercentText(fill, kStep);
            }
            Later(kStep, [this, star] {
                if (StarSlot* s = star.Get()) {
                    s->AddGlowEffect();
                    s->AnimateGlow(kStep, 0.1f, 1.0f);
                }
                Later(kStep, [this] { SetTrigger("ScoreBackground"); });
            });
        });
    });
}

// The call is bound to this window, so the Kill in OnFingerTap removes it; the flag covers one
// that still fires. Anything that must run after a skip can't go through here.
void SummaryWindow::Later(float seconds, std::function<void()> fn) {
    // Dropped by a skip: the skip draws the end state itself.
    engine::Tweens::DelayedCall(this, seconds, [this, fn = std::move(fn)] {
        if (!skipped_) {
            fn();
        }
    });
}

void SummaryWindow::CountScore(int32_t from, int32_t to) {
    engine::Text* text = scoreText.Get();
    if (text == nullptr) {
        return;
    }
    engine::Ref<engine::Text> ref(text);
    // The tween is bound to the text and not to the window, which is why OnFingerTap kills the
    // text's tweens separately.
    engine::Tweens::Count(text, from, to, kCountTime, [ref](int v) {
        if (engine::Text* t = ref.Get()) {
            t->SetText(fmt::format("{}", v));
        }
    });
}

// Shows the current part without moving on; OnTotalScoreChanged advances the index. Each part must
// therefore be shown before it is added.
void SummaryWindow::OnCurrentScoreComponentChanged() {
    const auto i = static_cast<size_t>(currentScoreComponentIndex);
    if (i >= scoreComponentData.size()) {
        return;
    }
    if (engine::Text* t = scoreComponentNameText.Get()) {
        t->SetText(scoreComponentData[i].Title);
    }
    if (engine::Text* t = scoreComponentValueText.Get()) {
        t->SetText(fmt::format("{}", scoreComponentData[i].Value));
    }
}

// Adds the current part to the running total and moves to the next. With parts 300 and 50, the
// first call counts from 0 to 300 and the second from 300 to 350. totalScorePart jumps to the new
// value at once, while the text takes half a second to get there.
void SummaryWindow::OnTotalScoreChanged() {
    const auto i = static_cast<size_t>(currentScoreComponentIndex);
    if (i >= scoreComponentData.size()) {
        return;
    }
    HOSceneExit::PlaySound("combo");
    const int32_t value = scoreComponentData[i].Value;
    CountScore(totalScorePart, totalScorePart + value);
    totalScorePart += value;
    ++currentScoreComponentIndex;
}

void SummaryWindow::OnLastPartTotalScoreCompleted() {
    // Calls made before every part has been added are ignored. The flag lets step 2 start once,
    // even if this is called again after the last part.
    if (currentScoreComponentIndex < static_cast<int32_t>(scoreComponentData.size()) ||
        step2Started_) {
        return;
    }
    step2Started_ = true;
    if (addScoreRecordAnimation && newRecordPopup) {
        if (EventManager* events = GameManager::EventManager.Get()) {
            events->AddOnce(NewRecordPopupAnimationCompleted, this, kRecordKey,
                            [this] { StartStep2Animation(); });
        }
        newRecordPopup->Show();
    } else {
        StartStep2Animation();
    }
}

// Moves the stars from the old total to the new one. If no star was gained, one star fills
// further. Otherwise the old star is filled up first, along with any stars passed on the way, and
// the star at the new index follows. Both ways end in lastFillEnded, which leads to
// OnStarsChanged.
void SummaryWindow::StartStep2Animation() {
    // Copies, so the delayed callbacks work with the values from the start of the step.
    const StarAnimationData p = prevStarData;
    const StarAnimationData n = nextStarData;
    auto at = [this](int32_t index) {
        return index >= 0 && index < static_cast<int32_t>(starSlots.size())
                   ? starSlots[static_cast<size_t>(index)]
                   : engine::Ref<StarSlot>();
    };
    const engine::Ref<StarSlot> prev = at(p.Index);
    if (!prev) {
        return;
    }
    const engine::Ref<StarSlot> next = at(n.Index);
    const bool gained = n.Index > p.Index;
    // Shared ending of both branches. A new star gets its glow here, while the old star already
    // carries one from step 1 and needs just its new percentage.
    auto lastFillEnded = [this, prev, next, n, gained] {
        HOSceneExit::PlaySound("collect");
        if (gained) {
            if (StarSlot* s = next.Get()) {
                s->AddGlowEffect();
                s->AnimateGlow(kStep, 0.1f, 1.0f);
                s->AnimateUnderPercentText(n.FillAmount, kStep);
            }
        } else if (StarSlot* s = prev.Get()) {
            s->AnimateUnderPercentText(n.FillAmount, kStep);
        }
        Later(kStep, [this] { OnStarsChanged(); });
    };
    // The old percentage fades out for 0.25 s, the fill moves until 0.5 s, then the new percentage
    // comes in, and OnStarsChanged follows at 0.75 s.
    if (!gained) {
        prev->AnimateRemoveUnderPercentText(kStep);
        Later(kStep, [prev, p, n, lastFillEnded, this] {
            if (StarSlot* s = prev.Get()) {
                s->RemoveUnderPercentText();
                s->AnimateFillAmount(p.FillAmount, n.FillAmount, kStep);
            }
            Later(kStep, lastFillEnded);
        });
        return;
    }
    prev->AnimateRemoveUnderPercentText(kStep);
    prev->AnimateGlow(kStep, 1.0f, 0.1f);
    Later(kStep, [this, prev, next, p, n, lastFillEnded] {
        if (StarSlot* s = prev.Get()) {
            s->RemoveGlowEffect();
            s->RemoveUnderPercentText();
            s->AnimateFillAmount(p.FillAmount, 1.0f, kStep);
        }
        // Stars passed over completely fill together with the old one. Going from index 0 to 2,
        // stars 0 and 1 fill in the same step and star 2 starts 0.25 s later.
        for (int32_t i = p.Index + 1; i < n.Index && i < static_cast<int32_t>(starSlots.size());
             ++i) {
            if (StarSlot* s = starSlots[static_cast<size_t>(i)].Get()) {
                s->AnimateFillAmount(0.0f, 1.0f, kStep);
            }
        }
        Later(kStep, [this, next, n, lastFillEnded] {
            if (StarSlot* s = next.Get()) {
                s->AnimateFillAmount(0.0f, n.FillAmount, kStep);
            }
            Later(kStep, lastFillEnded);
        });
    });
}

bool SummaryWindow::BookAdded() const {
    return myScoreData.AddedNormalBook || myScoreData.AddedSpecialBook;
}

// Without a new book the rewards follow directly. With one, taps are turned off first, so that a
// tap meant for the popup does not skip the summary; StartStep3 turns them on again.
void SummaryWindow::OnStarsChanged() {
    if (!BookAdded()) {
        StartStep3();
        return;
    }
    StopTapToSkip();
    SetActive(tapToSkipText, false);
    OpenBookAndWheel(false);
}

// Runs the chain of book popup, wheel and OnWheelClosed. afterSkip is handed along because the end
// differs: an unskipped summary still has its rewards to show, a skipped one is already drawn.
void SummaryWindow::OpenBookAndWheel(bool afterSkip) {
    ClaimBookPopup* popup = claimBookPopup.Get();
    if (popup == nullptr) {
        engine::Log::Debug("summary: no book popup; the book and the wheel are passed over");
        OnWheelClosed(afterSkip);
        return;
    }
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->AddOnce(ClaimBookPopupAnimationCompleted, this, kListenerKey,
                        [this, afterSkip] { OpenWheelOfFortune(afterSkip); });
    }
    popup->SetBook(myScoreData.AddedNormalBook, myScoreData.AddedSpecialBook);
    popup->Show();
    if (!afterSkip) {
        // Tells a later skip that the book has been presented, so OnFingerTap does not open it a
        // second time.
        wasClaimBookPopupOpened = true;
    }
}

// With no wheel for this play, or no loader, control passes straight to OnWheelClosed, so the
// summary goes on either way.
void SummaryWindow::OpenWheelOfFortune(bool afterSkip) {
    if (myScoreData.WheelOfFortuneId.empty()) {
        engine::Log::Debug("summary: this play has no wheel of fortune");
        OnWheelClosed(afterSkip);
        return;
    }
    WOF::GameLoader* loader = GameManager::WheelOfFortuneGameLoader.Get();
    if (loader == nullptr) {
        GameManager::LogEmptySlot("WheelOfFortuneGameLoader", "Load");
        OnWheelClosed(afterSkip);
        return;
    }
    const ContentManager* content = GameManager::ContentManager.Get();
    const WheelOfFortune* wheel =
        content != nullptr
            ? content->GetWheelOfFortune(GameManager::MapId, myScoreData.WheelOfFortuneId)
            : nullptr;
    // The wheel's prizes arrive through OnWheelOfFortuneReward; its unload
    // goes on with the summary. Each handler takes itself off the loader.
    engine::Ref<SummaryWindow> self(this);
    wheelReady_ = loader->OnGameReady.Subscribe([self] {
        if (SummaryWindow* w = self.Get()) {
            w->wheelReady_.Reset();
            EnableSceneCameras(false);
        }
    });
    // Also drops the ready handler, in case the wheel unloads without having become ready. The
    // cameras come back before the summary continues.
    wheelUnloaded_ = loader->OnGameUnloaded.Subscribe([self, afterSkip] {
        if (SummaryWindow* w = self.Get()) {
            w->wheelReady_.Reset();
            w->wheelUnloaded_.Reset();
            EnableSceneCameras(true);
            w->OnWheelClosed(afterSkip);
        }
    });
    loader->Load(wheel, myScoreData.WheelOfFortuneAds, HO_WHEEL_OF_FORTUNE_AD);
}

// After a skip the end state is on screen, so the wheel's points are added to the stars shown
// there. Otherwise the sequence resumes with the rewards.
void SummaryWindow::OnWheelClosed(bool afterSkip) {
    if (afterSkip) {
        EnableSceneCameras(true);
        AddExtraPoints(ShownStarRefs());
        return;
    }
    StartStep3();
}

void SummaryWindow::StartStep3() {
    // Keeps a callback that arrives after a skip or after the end from starting the reward clips.
    if (skipped_ || sequenceEnded_) {
        return;
    }
    EnableSceneCameras(true);
    SubscribeTapToSkip();
    SetTrigger("RewardBackground");
}

// Each call unfolds one slot from the zero scale set in Create and asks for the next. With 2
// rewards, the first call shows slot 0 and sets NextReward, and the second shows slot 1 and sets
// SkipRewards. With none, the first call goes straight to SkipRewards.
void SummaryWindow::OnNextRewardAnimation() {
    const auto i = static_cast<size_t>(currentRewardIndex);
    if (currentRewardIndex < maxRewards && i < rewardSlots.size()) {
        if (SummaryRewardSlot* slot = rewardSlots[i].Get()) {
            engine::Tweens::Scale(slot->transform(), 1.0f, 0.25).SetEase(engine::EaseType::OutBack);
        }
    }
    ++currentRewardIndex;
    if (currentRewardIndex < maxRewards) {
        SetTrigger("NextReward");
    } else {
        HOSceneExit::PlaySound("collect");
        SetTrigger("SkipRewards");
    }
}

void SummaryWindow::OnAllAnimationCompleted() {
    EndSequence();
}

// Removes the special item popup and its listener, so its completion can no longer start step 1.
// The reference is cleared because a skip calls this and EndSequence then calls it again.
void SummaryWindow::DestroyPopups() {
    if (SpecialItemPopup* popup = specialItemPopup.Get()) {
        popup->Hide();
        engine::Destroy(popup->gameObject());
    }
    specialItemPopup = {};
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Remove(SpecialItemPopupAnimationCompleted, this, kSpecialKey);
    }
}

// Common end of the played and the skipped sequence; the flag makes it run once per Create. What
// belongs to the finished window, such as the badge and the tutorial steps, starts here.
void SummaryWindow::EndSequence() {
    if (sequenceEnded_) {
        return;
    }
    sequenceEnded_ = true;
    if (engine::Animator* a = animator.Get()) {
        a->SetEnabled(false);
    }
    disableSkipTap = true;
    StopTapToSkip();
    // Nothing is left to skip; a play without a book never hid the hint.
    SetActive(tapToSkipText, false);
    DestroyPopups();
    ShowComboBadge();
    HostTutorialSteps();
    // False when a skip has just opened the book popup, so the energy window does not open along
    // with it.
    if (showExtraEnergyWindow) {
        ShowExtraEnergyWindowIfNeeded();
    }
}

void SummaryWindow::ShowComboBadge() {
    engine::GameObject* badge = comboMultiplier.Get();
    if (badge == nullptr) {
        return;
    }
    // The badge shows one more than the stored multiplier, up to MAX_COMBO_BADGE: below 2 it is
    // hidden, and 2 reads "x3" if the cap allows.
    if (GameManager::ComboMultiplier < 2) {
        badge->SetActive(false);
        return;
    }
    badge->SetActive(true);
    if (engine::Text* text = comboMultiplierText.Get()) {
        text->SetText(
            fmt::format("x{}", std::min(GameManager::ComboMultiplier + 1, MAX_COMBO_BADGE)));
    }
}

// Hands this window's step controllers to the tutorial manager before asking whether to start
// them. Each step starts if the one before it is completed and it is not completed itself.
void SummaryWindow::HostTutorialSteps() {
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    if (tutorial == nullptr) {
        GameManager::LogEmptySlot("NewTutorialManager", "InitStep4");
        return;
    }
    tutorial->InitStep4(gameObject()->GetComponentInChildren<TutorialStep4Controller>(true));
    if (tutorial->Step3 && tutorial->IsTutorialCompleted("step3") && tutorial->Step4 &&
        !tutorial->IsTutorialCompleted(TutorialStep4Controller::GetIdStatic())) {
        tutorial->Step4->StartStep();
    }
    tutorial->InitStep9(gameObject()->GetComponentInChildren<TutorialStep9Controller>(true));
    if (tutorial->IsTutorialCompleted("step8") && tutorial->Step9 &&
        !tutorial->IsTutorialCompleted(TutorialStep9Controller::GetIdStatic())) {
        tutorial->Step9->StartStep();
    }
}

// Sums the points of however many prizes are drawn; other prize types are ignored here. The sum
// waits in extraScore until AddExtraPoints uses it.
void SummaryWindow::OnWheelOfFortuneRewardDrawn(const WheelOfFortuneReward& reward) {
    if (reward.Type == WheelOfFortuneEnums::Type::POINT) {
        extraScore += reward.Amount;
    }
}

// Adds the wheel's points to the saved score and animates the gain on the given stars. It takes
// effect at most once per Create, and not at all without points, a player or a star left to fill.
void SummaryWindow::AddExtraPoints(const std::vector<engine::Ref<StarSlot>>& stars) {
    if (extraScore <= 0 || extraPointsApplied_) {
        return;
    }
    PlayerManager* player = GameManager::PlayerManager.Get();
    const std::vector<int32_t>& thresholds = Thresholds();
    const auto n = static_cast<size_t>(nextStarData.Index);
    if (player == nullptr || n >= thresholds.size()) {
        return;
    }
    // Read again from the player, because the points are measured against the total at this
    // moment.
    const int32_t total =
        player->GetTotalScore(GameManager::MapId, GameManager::SectorId, GameManager::LocationId);
    const int32_t next = thresholds[n];
    // Wheel points never complete the next star.
    if (total + extraScore >= next) {
        extraScore = static_cast<int32_t>(std::nearbyint(static_cast<double>(next - total) *
                                                         static_cast<double>(EXTRA_POINTS_SHARE)));
    }
    if (extraScore <= 0) {
        return;
    }
    extraPointsApplied_ = true;
    player->AddScore(GameManager::MapId, GameManager::SectorId, GameManager::LocationId,
                     extraScore);
    // The star count is taken after AddScore, so that it is based on the new total.
    player->SetResource(Config::Resources::STARS, player->GetAllStars(GameManager::MapId), true,
                        true);
    HOSceneExit::PlaySound("combo");
    // The text shows the score of this play, not the location's total, so counting starts from
    // myScoreData.Score.
    CountScore(myScoreData.Score, myScoreData.Score + extraScore);
    // The gain is measured within the current star's range. Between 100 and 200, 20 points are 0.2
    // of the star, so a fill of 0.5 goes to 0.7. The first star's range starts at 0.
    const float low = n == 0 ? 0.0f : static_cast<float>(thresholds[n - 1]);
    const float span = static_cast<float>(next) - low;
    const float to =
        nextStarData.FillAmount + (span > 0.0f ? static_cast<float>(extraScore) / span : 0.0f);
    if (n < stars.size()) {
        if (StarSlot* s = stars[n].Get()) {
            s->AnimateFillAmount(nextStarData.FillAmount, to, kStep);
            s->AnimateUnderPercentText(to, kStep);
        }
    }
}

// Jumps to the end state. Running tweens and waiting listeners are stopped first, then the second
// set of stars and rewards replaces the animated one, and EndSequence follows after a short delay.
// The handler unsubscribes at once, so one tap causes one skip.
void SummaryWindow::OnFingerTap(const engine::Finger&) {
    StopTapToSkip();
    if (!gameObject()->activeInHierarchy() || sequenceEnded_) {
        return;
    }
    HOSceneExit::PlaySound("button_click");
    // Tweens are cancelled before their targets are destroyed further down, and before the score
    // text gets its final value, which a running count would overwrite.
    for (const auto& slot : starSlots) {
        if (StarSlot* s = slot.Get()) {
            s->CancelTweens();
        }
    }
    engine::Tweens::Kill(this);
    if (engine::Text* text = scoreText.Get()) {
        engine::Tweens::Kill(text);
    }
    SetActive(tapToSkipText, false);
    disableSkipTap = true;
    skipped_ = true;

    DestroyPopups();
    if (NewRecordPopup* popup = newRecordPopup.Get()) {
        popup->Hide();
        engine::Destroy(popup->gameObject());
    }
    // The record popup's listener goes as well; otherwise its completion could still start step 2
    // on stars that no longer exist.
    newRecordPopup = {};
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Remove(NewRecordPopupAnimationCompleted, this, kRecordKey);
    }
    // Hidden and not destroyed, because the same popup may be opened again below for a book not
    // yet shown.
    if (ClaimBookPopup* popup = claimBookPopup.Get()) {
        popup->Hide();
    }

    if (engine::Text* text = scoreText.Get()) {
        text->SetText(fmt::format("{}", myScoreData.Score));
    }

    for (const auto& slot : starSlots) {
        if (StarSlot* s = slot.Get()) {
            engine::Destroy(s->gameObject());
        }
    }
    starSlots.clear();
    // Each star starts from an empty, visible state; the loop below then fills those the total has
    // reached.
    for (const auto& slot : starSlotsAfterSkip) {
        if (StarSlot* s = slot.Get()) {
            s->gameObject()->SetActive(true);
            s->SetAllAlpha(1.0f);
            s->ResetUnderText();
            s->RemoveGlowEffect();
            s->Create(0.0f, false);
        }
    }
    // Draws the current total directly. With thresholds 100, 200 and 300 and a total of 250, stars
    // 0 and 1 are full, star 2 gets (250 - 200) / 100 = 0.5 and the glow, and the loop stops. When
    // every star is earned, the last one glows.
    const std::vector<int32_t>& stars = Thresholds();
    for (size_t i = 0; i < stars.size() && i < starSlotsAfterSkip.size(); ++i) {
        StarSlot* s = starSlotsAfterSkip[i].Get();
        if (s == nullptr) {
            continue;
        }
        // The star rule of the player's count: a total at a threshold has not earned it.
        if (currentTotalScore > stars[i]) {
            s->Create(1.0f, false);
            if (i + 1 == stars.size()) {
                glowEffectIndex = static_cast<int32_t>(i);
                s->Create(1.0f, true);
            }
            continue;
        }
        const float low = i == 0 ? 0.0f : static_cast<float>(stars[i - 1]);
        const float span = static_cast<float>(stars[i]) - low;
        // A total exactly at the threshold gives a fill of 1.0 here, though the star still counts
        // as unearned. A range of zero width is drawn full to avoid dividing by zero.
        s->Create(span > 0.0f ? (static_cast<float>(currentTotalScore) - low) / span : 1.0f, true);
        glowEffectIndex = static_cast<int32_t>(i);
        break;
    }
    if (glowEffectIndex >= 0 && glowEffectIndex < static_cast<int32_t>(starSlotsAfterSkip.size())) {
        if (StarSlot* s = starSlotsAfterSkip[static_cast<size_t>(glowEffectIndex)].Get()) {
            s->ScaleGlow(1.0f);
            s->AddGlowEffect();
        }
    }

    for (const auto& slot : rewardSlots) {
        if (SummaryRewardSlot* s = slot.Get()) {
            engine::Destroy(s->gameObject());
        }
    }
    rewardSlots.clear();
    FillRewardRow(rewardSlotsAfterSkip);

    // A book that the played sequence has not yet presented is shown now, over the end state. The
    // flag must be cleared before the delayed EndSequence below reads it.
    if (BookAdded() && !wasClaimBookPopupOpened) {
        showExtraEnergyWindow = false;
        OpenBookAndWheel(true);
    }

    if (engine::Animator* a = animator.Get()) {
        a->JumpToEnd(FINAL_STATE);
    }
    // Uses DelayedCall directly, since Later drops its callback once skipped_ is set. It also has
    // to come after the Kill above, which would remove it.
    engine::Tweens::DelayedCall(this, kTapDelay, [this] {
        // Sets the final scale, color and position by hand after the animator's jump, and before
        // EndSequence disables the animator.
        if (engine::RectTransform* bg = rewardsBgImageRectTransform.Get()) {
            bg->SetLocalScale({1.0f, 1.0f, 1.0f});
            if (auto* image = bg->gameObject()->GetComponent<engine::Image>()) {
                image->SetColor(engine::Color::White());
            }
        }
        for (const auto& text : {scoreText, rewardsText}) {
            if (engine::Text* t = text.Get()) {
                t->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
            }
        }
        if (engine::RectTransform* panel = scorePanel.Get()) {
            panel->SetAnchoredPosition({0.0f, 196.0f});
        }
        EndSequence();
    });
}

// The condition groups as (skipped_ or no animated stars). After a skip starSlots is empty, so the
// second set is the one on screen.
std::vector<engine::Ref<StarSlot>> SummaryWindow::ShownStarRefs() const {
    return skipped_ || starSlots.empty() ? starSlotsAfterSkip : starSlots;
}

std::vector<StarSlot*> SummaryWindow::ShownStars() const {
    std::vector<StarSlot*> out;
    for (const auto& slot : ShownStarRefs()) {
        if (StarSlot* s = slot.Get()) {
            out.push_back(s);
        }
    }
    return out;
}

// Surplus slots are hidden by FillRewardRow, so the active check leaves just those that hold a
// reward. A slot still folded to zero scale is active and is included.
std::vector<SummaryRewardSlot*> SummaryWindow::ShownRewards() const {
    std::vector<SummaryRewardSlot*> out;
    for (const auto& slot : skipped_ || rewardSlots.empty() ? rewardSlotsAfterSkip : rewardSlots) {
        SummaryRewardSlot* s = slot.Get();
        if (s != nullptr && s->gameObject()->activeSelf()) {
            out.push_back(s);
        }
    }
    return out;
}

}  // namespace game

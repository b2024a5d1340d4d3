/*
 * Fills and runs the list of the selected sector's locations together with its reward video
 * button. Showing the window activates it, then joins the sector's content with the player's save,
 * hands the rows to the scroll view and starts routines that scroll to the row of interest. Input
 * is held off by a counter while a scroll runs, and is given back by the scroll's callback or by
 * hiding. The button's state is worked out afresh in one method, called on creation, after a
 * reward, when infinite energy changes and when the reward timer ends.
 */
#include "game/map/changing/ChangingWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/localization/LanguageManager.h"
#include "game/map/MapController.h"
#include "game/map/changing/ChangingWindowScrollView.h"
#include "game/map/changing/ChangingWindowTemplate.h"
#include "game/save/PlayerManager.h"
#include "game/shop/EnergyManager.h"
#include "game/shop/ShopManager.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/steps/TutorialStep16Controller.h"
#include "game/tutorial/steps/TutorialStep23Controller.h"
#include "game/tutorial/steps/TutorialStep25Controller.h"
#include "game/ui/UIController.h"

#include <limits>

namespace game {
namespace {

bool OwnsPernamentEnergy() {
    return ShopManager::OwnsPernamentEnergy();
}

float CanvasWidth() {
    const float width = ChangingWindow::MeasuredCanvasWidth();
    // A width of 0 would shrink the background to nothing, so the sprite's own width is used and
    // the picture keeps its natural size.
    return width > 0.0f ? width : ChangingWindow::BgSpriteWidth;
}

}  // namespace

float ChangingWindow::MeasuredCanvasWidth() {
    if (CanvasSizeX > 0.0f) {
        return CanvasSizeX;
    }
    // Asked before the facade measured the canvas: measure it now.
    if (UIController* ui = GameManager::UIController.Get()) {
        if (engine::Canvas* canvas = ui->UiCanvas()) {
            if (auto* rt = canvas->gameObject()->GetComponent<engine::RectTransform>()) {
                // The value is returned but not stored in CanvasSizeX, so each call measures again
                // until the facade has set it.
                return rt->size().x;
            }
        }
    }
    return 0.0f;
}

engine::GameObject* ChangingWindow::BuildTemplate(engine::Transform* parent) {
    return ChangingWindowTemplate::BuildWindow(parent);
}

void ChangingWindow::Awake() {
    if (EnergyManager* energy = GameManager::EnergyManager.Get()) {
        // Both handlers capture this, so OnDestroy has to drop the subscriptions. Hide leaves them
        // alone, which means the button check can also run while the window is hidden.
        infinityEnergyChanged_ = energy->OnInfinityEnergyStatusChanged.Subscribe(
            [this] { CheckRewardVideoButtonVisibility(); });
    } else {
        GameManager::LogEmptySlot("EnergyManager", "OnInfinityEnergyStatusChanged");
    }
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        timeEnd_ = timers->OnTimeEnd.Subscribe([this](const std::string& id) { OnTimeEnd(id); });
    }
}

void ChangingWindow::OnDestroy() {
    infinityEnergyChanged_.Reset();
    timeEnd_.Reset();
}

void ChangingWindow::Show() {
    BaseWindow::Show();
    gameObject()->SetActive(true);
    Create();
    ShowTutorialStep();
}

void ChangingWindow::Hide() {
    BaseWindow::Hide();
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ResetTopPanel();
    }
    // A scroll cut short by the hide would never give the input back.
    if (pausedForScroll_ > 0) {
        // Whatever the count is, 2 for instance, setting it to 1 lets the single ResumeInput below
        // bring it to 0 and switch the input on.
        pausedForScroll_ = 1;
        ResumeInput();
    }
    gameObject()->SetActive(false);
}

void ChangingWindow::Close() {
    BaseWindow::Close();
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->CloseCurrentWindow();
    }
}

void ChangingWindow::Create() {
    if (engine::GameObject* g = plate.Get()) {
        g->SetActive(true);
    }
    if (engine::GameObject* g = slate.Get()) {
        g->SetActive(true);
    }
    if (engine::GameObject* g = premium.Get()) {
        g->SetActive(false);
    }
    if (engine::RectTransform* bg = bgImageRectTransform.Get()) {
        const float width = CanvasWidth();
        // The height follows the width in the sprite's proportions: a canvas 2400 wide gives 2400
        // / 1920 * 1440 = 1800.
        bg->SetSizeDelta({width, width / BgSpriteWidth * BgSpriteHeight});
    }
    if (engine::Text* title = titleText.Get()) {
        const LanguageManager* language = GameManager::LanguageManager.Get();
        title->SetText(language != nullptr ? language->GetLockit(GameManager::SectorId)
                                           : GameManager::SectorId);
    }
    // Both are reset on each creation, since the same window is shown for different sectors. The
    // first row is the fallback, and -1 means that no row has an animation to show.
    lastPlayedSlotIndex = 0;
    animationIndex = -1;
    const ContentManager* content = GameManager::ContentManager.Get();
    PlayerManager* player = GameManager::PlayerManager.Get();
    const Sector* sector = content != nullptr
                               ? content->GetSector(GameManager::MapId, GameManager::SectorId)
                               : nullptr;
    const SectorData* saved = player != nullptr
                                  ? player->GetSectorData(GameManager::MapId, GameManager::SectorId)
                                  : nullptr;
    std::vector<Location> locations;
    bool minigamePlayed = false;
    if (sector == nullptr) {
        engine::Log::Error("map: the location list of \"{}\", a sector of no content",
                           GameManager::SectorId);
    } else {
        for (size_t i = 0; i < sector->locations.size(); ++i) {
            const Location& location = sector->locations[i];
            locations.push_back(location);
            // Rows go to the scroll view in content order, so an index into the sector's locations
            // is also the index of the row to scroll to.
            const auto index = static_cast<int32_t>(i);
            if (saved != nullptr && location.id == saved->lastPlayedLocationId) {
                lastPlayedSlotIndex = index;
            }
            const LocationData* data =
                player != nullptr ? player->GetLocationData(GameManager::MapId,
                                                            GameManager::SectorId, location.id)
                                  : nullptr;
            if (data != nullptr && data->showAnimation) {
                // If several locations carry the flag, the last one in the list wins.
                animationIndex = index;
            }
            if (location.isMiniGame && player != nullptr && player->IsMiniGamePlayed(location.id)) {
                minigamePlayed = true;
            }
        }
    }
    if (ChangingWindowScrollView* view = changingWindowScrollView.Get()) {
        // Called for an unknown sector too, with an empty list, so that the view is not left with
        // the rows of the sector before.
        view->Create(locations);
    }
    if (UIController* ui = GameManager::UIController.Get()) {
        using R = Config::Resources;
        // Premium currency joins the panel once a minigame of this sector has been played, because
        // ChangingSlot::StartMinigame can charge it for a replay.
        ui->SetupTopPanel(minigamePlayed
                              ? std::vector<R>{R::ENERGY, R::SPECIAL_CURRENCY, R::PRESTIGE}
                              : std::vector<R>{R::ENERGY, R::PRESTIGE});
        ui->SetTopPanelButtonsVisibility(false, true);
    }
    CheckRewardVideoButtonVisibility();
    StartRoutine(SetScrollViewPos(lastPlayedSlotIndex));
    if (animationIndex != -1) {
        StartRoutine(SetScrollViewPos(animationIndex));
    }
}

// Works from the rest time of the reward period: while it runs, the period's element and timer are
// on and the button is off; once it is over, the reverse. Infinite or permanent energy then
// overrules both cases and turns all three off. It can be called at any time, as it depends on no
// earlier call.
void ChangingWindow::CheckRewardVideoButtonVisibility() {
    const PlayerManager* player = GameManager::PlayerManager.Get();
    UIController* ui = GameManager::UIController.Get();
    TimeManager* timers = GameManager::TimeManager.Get();
    const int64_t rest = player != nullptr ? player->GetRewardVideoRestTime() : 0;
    if (rest <= 0) {
        if (ui != nullptr) {
            ui->HideElement(Config::Resources::ENERGY_REWARD_VIDEO);
        }
    } else {
        if (ui != nullptr) {
            ui->ShowElement(Config::Resources::ENERGY_REWARD_VIDEO);
        }
        if (timers != nullptr) {
            // Removed before it is added, so repeated calls keep one timer with the current rest
            // time.
            timers->RemoveTimeEvent(RewardVideoTimer, false);
            // The rest time is 64 bits wide and the timer takes 32, so 3000000000 is cut to
            // 2147483647 instead of wrapping to a negative number. When a cut timer ends,
            // OnTimeEnd returns here and sets one for what is left.
            timers->AddTimeEvent(RewardVideoTimer, static_cast<int32_t>(std::min<int64_t>(
                                                       rest, std::numeric_limits<int32_t>::max())));
        }
    }
    bool visible = rest <= 0;
    const EnergyManager* energy = GameManager::EnergyManager.Get();
    if ((energy != nullptr && energy->InfinityEnergy()) || OwnsPernamentEnergy()) {
        visible = false;
        if (ui != nullptr) {
            ui->HideElement(Config::Resources::ENERGY_REWARD_VIDEO);
        }
        if (timers != nullptr) {
            timers->RemoveTimeEvent(RewardVideoTimer, false);
        }
    }
    if (engine::GameObject* button = rewardVideoButton.Get()) {
        button->SetActive(visible);
    }
}

// The scroll view fills its list only after its own InitDelay, so the frames and the delay waited
// here must together outlast that for the rows to be there.
engine::Routine ChangingWindow::SetScrollViewPos(int32_t index) {
    for (int32_t i = 0; i < ScrollWaitFrames; ++i) {
        co_await engine::EndOfFrame();
    }
    co_await engine::Wait(ScrollDelay);
    ChangingWindowScrollView* view = changingWindowScrollView.Get();
    if (view == nullptr) {
        co_return;
    }
    // Paused before the scroll is requested, so that a completion arriving at once finds a pause
    // to undo.
    PauseInput();
    // The callback holds a reference instead of a bare this, and does nothing if the window is
    // gone when the scroll ends.
    engine::Ref<ChangingWindow> self(this);
    const bool started = view->SmoothScrollTo(
        index, ScrollTime,
        [self] {
            if (ChangingWindow* w = self.Get()) {
                w->OnSmoothScrollToComplete();
            }
        },
        false);
    if (!started) {
        // The scroll under way gives the input back when it ends.
        ResumeInput();
    }
}

void ChangingWindow::PauseInput() {
    // Counted, because two scroll routines can overlap. The first pause gives 1 and its scroll
    // starts; the second gives 2, is refused and goes back to 1 with the input still off; the end
    // of the first scroll gives 0 and the input returns.
    ++pausedForScroll_;
    if (MapController* map = GameManager::MapController.Get()) {
        if (engine::EventSystem* input = map->GetCurrentEventSystem()) {
            input->SetEnabled(false);
        }
    }
}

void ChangingWindow::ResumeInput() {
    // A scroll that completes after Hide has already cleared the count ends here. Otherwise the
    // count would go negative and the next pause would be lost.
    if (pausedForScroll_ <= 0) {
        return;
    }
    if (--pausedForScroll_ > 0) {
        return;
    }
    if (MapController* map = GameManager::MapController.Get()) {
        if (engine::EventSystem* input = map->GetCurrentEventSystem()) {
            input->SetEnabled(true);
        }
    }
}

void ChangingWindow::OnSmoothScrollToComplete() {
    ResumeInput();
}

void ChangingWindow::WatchRewardVideo() {
    if (GameManager::DisableBackButton) {
        return;
    }
    UIController* ui = GameManager::UIController.Get();
    if (ui == nullptr) {
        GameManager::LogEmptySlot("UIController", "ShowAdEnergyWindow");
        return;
    }
    engine::Ref<ChangingWindow> self(this);
    auto granted = [self] {
        if (ChangingWindow* w = self.Get()) {
            w->OnRewardGrantedOrvo();
        }
    };
    // The same callback fills both parameters, so either way of granting ends in
    // OnRewardGrantedOrvo.
    ui->ShowAdEnergyWindow(granted, granted);
}

void ChangingWindow::OnRewardGrantedOrvo() {
    CheckRewardVideoButtonVisibility();
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        GameManager::LogEmptySlot("PlayerManager", "SetRewardVideoTime");
        return;
    }
    // Must come before the rest time is read for the timer and before the closing check, as both
    // work from the time stored here.
    player->SetRewardVideoTime();
    player->SaveData();
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ShowElement(Config::Resources::ENERGY_REWARD_VIDEO);
    }
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        timers->AddTimeEvent(RewardVideoTimer, static_cast<int32_t>(std::min<int64_t>(
                                                   player->GetRewardVideoRestTime(),
                                                   std::numeric_limits<int32_t>::max())));
    }
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Dispatch(EventManager::GRANTED_REWARD_VIDEO);
    }
    // The button goes while the period runs.
    CheckRewardVideoButtonVisibility();
}

void ChangingWindow::OnTimeEnd(const std::string& id) {
    if (id == RewardVideoTimer) {
        CheckRewardVideoButtonVisibility();
    }
}

void ChangingWindow::ShowTutorialStep() {
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    if (tutorial == nullptr) {
        GameManager::LogEmptySlot("NewTutorialManager", "InitStep16");
        return;
    }
    if (TutorialStep16Controller* c = step16.Get()) {
        // The controllers are handed to the manager before the checks below, which read its step
        // pointers.
        tutorial->InitStep16(c);
    }
    if (TutorialStep23Controller* c = step23.Get()) {
        tutorial->InitStep23(c);
    }
    if (TutorialStep25Controller* c = step25.Get()) {
        tutorial->InitStep25(c);
    }
    // A step is due when the one before it is completed and it is not itself. With step22 done and
    // step23 open, step 23 starts; once step23 is done too, showing the window again starts
    // nothing for it.
    auto due = [&](const char* done, const char* next) {
        return tutorial->IsTutorialCompleted(done) && !tutorial->IsTutorialCompleted(next);
    };
    if (due("step15AndHalf", "step16") && tutorial->Step16) {
        tutorial->Step16->StartStep();
    }
    // Each of the last steps also needs the one before it registered.
    if (due("step22", "step23") && tutorial->Step22 && tutorial->Step23) {
        tutorial->Step23->StartStep();
    }
    if (due("step24", "step25") && tutorial->Step24 && tutorial->Step25) {
        tutorial->Step25->StartStep();
    }
}

}  // namespace game

/*
 * Runs the daily window as three tabs over lists of models: the gift calendar, the map's videos
 * and the news feed. Create turns the day set and the feeds into models; SwitchTab then shows one
 * list, fills it and scrolls it to the next row of interest. Create has to come before that, or
 * the lists get no rows. A refresh signal from the reward manager repeats both steps, at once or
 * after a wait during which map input and the back button are off. The signal is heard only
 * between OnEnable and OnDisable, and whatever ends the wait goes through EndRebuild.
 */
#include "game/rewards/daily/DailyWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameManager.h"
#include "game/map/MapController.h"
#include "game/map/MapServices.h"
#include "game/offers/ClaimRewardVideoBookPopup.h"
#include "game/rewards/daily/DailyRewardManager.h"
#include "game/rewards/daily/NewDailyRewardSlot.h"
#include "game/rewards/news/DailyNewsManager.h"
#include "game/rewards/news/NewsSlots.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"

#include <algorithm>

namespace game {

// Rows are reused as the list scrolls, so Create has to set the row wholly from its model each
// time. A row without the slot component is left as it is.
void DailyWindowScrollView::Bind(engine::RectTransform* row, const DailyModel& model) {
    if (auto* slot = row->gameObject()->GetComponent<NewDailyRewardSlot>()) {
        slot->Create(model);
    }
}

void VideoWindowScrollView::Bind(engine::RectTransform* row, const VideoModel& model) {
    if (auto* slot = row->gameObject()->GetComponent<InGameVideoSlot>()) {
        slot->Create(model.Data);
    }
}

void NewsWindowScrollView::Bind(engine::RectTransform* row, const NewsModel& model) {
    if (auto* slot = row->gameObject()->GetComponent<NewsSlot>()) {
        slot->Create(model.Data);
    }
}

// Models are pushed from day 0 upward, so the day is also the row's index.
NewDailyRewardSlot* DailyWindowScrollView::GetSlot(int32_t day) const {
    engine::RectTransform* row = GetRowView(day);
    return row != nullptr ? row->gameObject()->GetComponent<NewDailyRewardSlot>() : nullptr;
}

void DailyWindow::Create(int32_t day, const DailyRewardData& data) {
    _day = day;
    // RefreshSlots passes _data itself as the argument, so this can be a self-assignment. Clearing
    // _data before this line would empty the argument too.
    _data = data;
    DailyRewardManager* manager = GameManager::DailyRewardManager.Get();
    _dailyItems.clear();
    // A set of 30 days gives 28 rows and a set of 20 gives 20, so the loop never reads past the
    // set.
    const int32_t days =
        std::min<int32_t>(DailyRewardManager::MaxDays, static_cast<int32_t>(data.Days.size()));
    for (int32_t i = 0; i < days; ++i) {
        const DailyRewardDay& d = data.Days[static_cast<size_t>(i)];
        DailyModel m;
        m.NumberOfDay = i;
        m.ClaimDay = day;
        m.IconName = d.IconName;
        for (const SceneReward& r : d.Rewards) {
            // Entries with no resource are dropped, so Rewards can end up empty for a day that
            // pays in another way.
            if (r.resource != Config::Resources::NONE) {
                m.Rewards.push_back(r);
            }
        }
        if (manager != nullptr) {
            m.CollectionData = manager->GetCurrentCollectionReward(i);
        }
        m.CollectionsAmount = d.CollectionsAmount;
        m.BookType = d.Book;
        m.BooksAmount = d.BooksAmount;
        m.ClaimRewardBookPopup = _claimRewardBookPopup;
        m.FlyingObjectId = d.FlyingObjectId;
        m.HintType = d.HintType;
        m.HintsAmount = d.HintsAmount;
        m.HintIconName = d.HintIconName;
        m.AlternativeReward = d.AlternativeReward;
        m.AlternativeRewardIcon = d.AlternativeRewardIcon;
        _dailyItems.push_back(std::move(m));
    }
    // The videos of the map, and the feed as it stands at this opening.
    _videoItems.clear();
    for (const InGameVideoData& video : DailyNewsManager::Videos()) {
        _videoItems.push_back({video});
    }
    _newsItems.clear();
    if (const DailyNewsManager* news = GameManager::DailyNewsManager.Get()) {
        for (const DailyNewsManager::NewsPtr& item : news->Data()) {
            _newsItems.push_back({item});
        }
    }
    // Create runs again at every refresh, but the tab buttons stay the same, so their listeners
    // are put on only the first time.
    if (!_inited) {
        for (DailyTab& tab : _tabs) {
            engine::Button* button = tab.Inactive.Get();
            if (button == nullptr) {
                continue;
            }
            engine::Ref<DailyWindow> self(this);
            // Copied out because tab is a reference into the loop and the listener runs long after
            // it.
            const DailyTab::Type type = tab.Tab;
            button->SetListener([self, type] {
                if (DailyWindow* w = self.Get()) {
                    MapServices::PlaySound("button_click");
                    w->SwitchTab(type);
                }
            });
        }
        _inited = true;
    }
}

// Sets the headers first, then shows the chosen list, and only then fills and scrolls it. Calling
// it for the tab already shown is valid and is how a refresh redraws the rows. NONE turns all
// three lists off.
void DailyWindow::SwitchTab(DailyTab::Type tab) {
    _currentTab = tab;
    UIController* ui = GameManager::UIController.Get();
    for (DailyTab& header : _tabs) {
        const bool current = header.Tab == tab;
        if (engine::CanvasGroup* group = header.ActiveGroup.Get()) {
            group->alpha = current ? 1.0f : 0.0f;
            // The highlighted face covers the whole plain button. It takes the taps while its tab
            // is current and has to let them through otherwise, or the button below could not be
            // reached.
            group->blocksRaycasts = current;
            group->SetInteractable(!current);
        }
        if (engine::Button* button = header.Inactive.Get()) {
            button->SetInteractable(!current);
        }
        bool animated = false;
        if (!current && ui != nullptr) {
            // Only a tab in the background can be lively, and the calendar tab never is. With the
            // calendar open and a video particle due, the video header swaps its plain title for
            // the animated one.
            animated = (header.Tab == DailyTab::Type::VIDEO && ui->CanShowVideoParticle()) ||
                       (header.Tab == DailyTab::Type::NEWS && ui->CanShowNewsParticle());
        }
        // The current tab shows only its highlighted face's title.
        if (engine::GameObject* plain = header.InactiveDefaultTitle.Get()) {
            plain->SetActive(!current && !animated);
        }
        if (engine::GameObject* lively = header.InactiveAnimatedTitle.Get()) {
            lively->SetActive(animated);
        }
    }
    auto show = [](auto& ref, bool on) {
        if (auto* view = ref.Get()) {
            view->gameObject()->SetActive(on);
            view->SetEnabled(on);
        }
    };
    show(_dailyWindowScrollView, tab == DailyTab::Type::DAILY_REWARD);
    show(_videoWindowScrollView, tab == DailyTab::Type::VIDEO);
    show(_newsWindowScrollView, tab == DailyTab::Type::NEWS);
    if (tab == DailyTab::Type::NONE) {
        // Not shown yet: nothing to fill.
        return;
    }
    if (tab == DailyTab::Type::DAILY_REWARD) {
        if (DailyWindowScrollView* list = _dailyWindowScrollView.Get()) {
            list->SetItems(_dailyItems);
        }
        MoveToNextAvailableDailySlot();
    } else if (tab == DailyTab::Type::VIDEO) {
        if (VideoWindowScrollView* list = _videoWindowScrollView.Get()) {
            list->SetItems(_videoItems);
        }
        MoveToNextAvailableVideoSlot();
    } else if (tab == DailyTab::Type::NEWS) {
        if (NewsWindowScrollView* list = _newsWindowScrollView.Get()) {
            list->SetItems(_newsItems);
        }
        MoveToNextAvailableNewsSlot();
    }
    if (ui != nullptr) {
        ui->SetDailyRewardIconParticleVisibility();
    }
}

int32_t DailyWindow::NextAvailableDailySlot() {
    DailyRewardManager* manager = GameManager::DailyRewardManager.Get();
    if (manager == nullptr) {
        return 0;
    }
    if (!manager->Inited()) {
        manager->Init();
    }
    // Init can move the calendar to a new day, so the current day is read only after it. On day 4
    // with days 5 and 6 bought by ads, target starts at 5 and ends at 7, the first day still to
    // buy. Bought days are counted, not searched for a gap, so this holds while they follow one
    // another.
    int32_t target = manager->GetCurrentDay() + 1;
    for (int32_t d = manager->GetCurrentDay() + 1; d < DailyRewardManager::MaxDays; ++d) {
        if (manager->GetDailyAdsData(d).Completed) {
            ++target;
        }
    }
    // On the last day, 27, target is 28 and is cut to row 27. An empty list would give -1, which
    // is why the caller tests for items first.
    return std::min<int32_t>(target, static_cast<int32_t>(_dailyItems.size()) - 1);
}

void DailyWindow::MoveToNextAvailableDailySlot() {
    if (DailyWindowScrollView* list = _dailyWindowScrollView.Get(); !_dailyItems.empty()) {
        list->ScrollTo(NextAvailableDailySlot());
    }
}

int32_t DailyWindow::NextAvailableVideoSlot() const {
    const int32_t stars = MapServices::Have(Config::Resources::STARS);
    int32_t target = 0;
    for (size_t i = 0; i < _videoItems.size(); ++i) {
        // With 25 stars and videos at 10, 20 and 30, the second video sets target to 2, the row of
        // the 30-star video. The comparison is strict, so a video at exactly 25 is itself the
        // target. When all are below, the cut under the loop gives the last row.
        if (_videoItems[i].Data.stars < stars) {
            target = static_cast<int32_t>(i) + 1;
        }
    }
    return std::min<int32_t>(target, static_cast<int32_t>(_videoItems.size()) - 1);
}

int32_t DailyWindow::NextAvailableNewsSlot() const {
    for (size_t i = 0; i < _newsItems.size(); ++i) {
        // The first uncollected item in feed order wins. With everything collected the list goes
        // to its top.
        if (_newsItems[i].Data != nullptr && !DailyNewsManager::IsCollected(*_newsItems[i].Data)) {
            return static_cast<int32_t>(i);
        }
    }
    return 0;
}

void DailyWindow::MoveToNextAvailableVideoSlot() {
    if (VideoWindowScrollView* list = _videoWindowScrollView.Get(); !_videoItems.empty()) {
        list->ScrollTo(NextAvailableVideoSlot());
    }
}

void DailyWindow::MoveToNextAvailableNewsSlot() {
    if (NewsWindowScrollView* list = _newsWindowScrollView.Get(); !_newsItems.empty()) {
        list->ScrollTo(NextAvailableNewsSlot());
    }
}

// Rebuilds from the day and set of the last Create, so a new day or set has to come in through
// Create.
void DailyWindow::RefreshSlots() {
    Create(_day, _data);
    SwitchTab(_currentTab);
}

void DailyWindow::OnRefreshDailyRewardSlots() {
    DailyRewardManager* manager = GameManager::DailyRewardManager.Get();
    if (manager == nullptr || !manager->DelayRefreshSlots()) {
        RefreshSlots();
        return;
    }
    // A second signal during the wait starts the wait anew. The stopped routine never reaches its
    // own end, so input and the back button are given back here before the new one takes them.
    if (rebuilding_) {
        StopRoutine(rebuild_);
        EndRebuild();
    }
    rebuild_ = StartRoutine(DelayedRebuild());
}

void DailyWindow::SetMapInput(bool enabled) {
    if (MapController* map = GameManager::MapController.Get()) {
        if (engine::EventSystem* input = map->GetCurrentEventSystem()) {
            input->SetEnabled(enabled);
        }
    }
}

engine::Routine DailyWindow::DelayedRebuild() {
    rebuilding_ = true;
    SetMapInput(false);
    GameManager::DisableBackButton = true;
    DailyRewardManager* manager = GameManager::DailyRewardManager.Get();
    co_await engine::Wait(manager != nullptr ? manager->DelayRefreshTime() : 0.0);
    if (DailyRewardManager* m = GameManager::DailyRewardManager.Get()) {
        // Cleared once the wait is over, so that the next signal rebuilds at once unless a delay
        // is asked for again.
        m->SetDelayRefreshSlots(false);
        m->SetDelayRefreshTime(0.0f);
    }
    RefreshSlots();
    EndRebuild();
}

void DailyWindow::EndRebuild() {
    // Without a running wait this does nothing, so a stray call cannot turn on input or the back
    // button that something else had turned off.
    if (!rebuilding_) {
        return;
    }
    rebuilding_ = false;
    GameManager::DisableBackButton = false;
    SetMapInput(true);
}

void DailyWindow::OnEnable() {
    if (DailyRewardManager* manager = GameManager::DailyRewardManager.Get()) {
        // The callback holds a bare this, so the subscription must not outlive the window's
        // enabled time; OnDisable resets it.
        refresh_ =
            manager->OnRefreshDailyRewardSlots.Subscribe([this] { OnRefreshDailyRewardSlots(); });
    }
}

void DailyWindow::OnDisable() {
    if (rebuilding_) {
        StopRoutine(rebuild_);
        EndRebuild();
        // The claim is paid; what is left of its wait is only the look.
        if (DailyRewardManager* manager = GameManager::DailyRewardManager.Get()) {
            manager->SetDelayRefreshSlots(false);
            manager->SetDelayRefreshTime(0.0f);
        }
    }
    refresh_.Reset();
}

void DailyWindow::Show() {
    BaseWindow::Show();
    if (UIController* ui = MapServices::Ui("SetupTopPanel")) {
        ui->ShowBlend();
        ui->SetupTopPanel({Config::Resources::MAIN_CURRENCY, Config::Resources::SPECIAL_CURRENCY,
                           Config::Resources::ENERGY, Config::Resources::STARS,
                           Config::Resources::PRESTIGE});
        ui->SetTopPanelButtonsVisibility(false, true);
    }
    gameObject()->SetActive(true);
    // Once the lists are active too: their waits run on them.
    SwitchTab(_currentTab);
    // The request to show the window is met now, so it is taken back.
    if (DailyRewardManager* manager = GameManager::DailyRewardManager.Get()) {
        manager->SetShowWindow(false);
    }
}

void DailyWindow::Hide() {
    BaseWindow::Hide();
    if (UIController* ui = MapServices::Ui("ResetTopPanel")) {
        ui->HideBlend();
        ui->ResetTopPanel();
    }
    // The book popup opens from a row of this window and is closed along with it.
    if (ClaimRewardVideoBookPopup* popup = _claimRewardBookPopup.Get()) {
        popup->Hide();
    }
    gameObject()->SetActive(false);
}

void DailyWindow::Close() {
    BaseWindow::Close();
    MapServices::PlaySound("button_close");
    WindowHelpers::RemoveWindow();
}

}  // namespace game

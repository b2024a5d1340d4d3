#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/rewards/daily/DailyListView.h"
#include "game/rewards/daily/DailyModels.h"
#include "game/ui/BaseWindow.h"

#include <vector>

namespace engine {
class Transform;
}

namespace game {

class NewDailyRewardSlot;

// The calendar tab's list: each row a NewDailyRewardSlot.
class DailyWindowScrollView final : public DailyListView<DailyModel> {
public:
    // The row of a day, or null while it is out of view.
    NewDailyRewardSlot* GetSlot(int32_t day) const;

protected:
    void Bind(engine::RectTransform* row, const DailyModel& model) override;
};

// The video and news tabs' lists; their rows come with the news feed.
class VideoWindowScrollView final : public DailyListView<VideoModel> {
protected:
    void Bind(engine::RectTransform*, const VideoModel&) override {}
};
class NewsWindowScrollView final : public DailyListView<NewsModel> {
protected:
    void Bind(engine::RectTransform*, const NewsModel&) override {}
};

// The window of the daily features: the 28-day calendar, the in-game videos
// and the news, one tab each (window 36).
class DailyWindow final : public BaseWindow {
public:
    static constexpr float RowHeight = 150.0f;

    std::vector<DailyTab> _tabs;
    engine::Ref<DailyWindowScrollView> _dailyWindowScrollView;
    engine::Ref<VideoWindowScrollView> _videoWindowScrollView;
    engine::Ref<NewsWindowScrollView> _newsWindowScrollView;
    engine::Ref<ClaimRewardVideoBookPopup> _claimRewardBookPopup;

    void Create(int32_t day, const DailyRewardData& data);
    void Show() override;
    void Hide() override;
    void Close() override;

    void SwitchTab(DailyTab::Type tab);
    void ChangeTab(DailyTab::Type tab) { _currentTab = tab; }
    void SwitchToDailyTab() { SwitchTab(DailyTab::Type::DAILY_REWARD); }
    void SwitchToVideoTab() { SwitchTab(DailyTab::Type::VIDEO); }
    void SwitchToNewsTab() { SwitchTab(DailyTab::Type::NEWS); }
    void RefreshSlots();
    void OnRefreshDailyRewardSlots();
    void MoveToNextAvailableDailySlot();
    void MoveToNextAvailableVideoSlot();
    void MoveToNextAvailableNewsSlot();

    DailyTab::Type CurrentTab() const { return _currentTab; }
    const std::vector<DailyModel>& DailyItems() const { return _dailyItems; }
    // The row the calendar tab scrolls to.
    int32_t NextAvailableDailySlot();
    bool IsRebuilding() const { return rebuilding_; }

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine DelayedRebuild();
    void EndRebuild();
    static void SetMapInput(bool enabled);

    bool _inited = false;
    DailyTab::Type _currentTab = DailyTab::Type::NONE;
    int32_t _day = 0;
    DailyRewardData _data;
    std::vector<DailyModel> _dailyItems;
    std::vector<VideoModel> _videoItems;
    std::vector<NewsModel> _newsItems;
    engine::RoutineHandle rebuild_;
    bool rebuilding_ = false;
    engine::Subscription refresh_;
};

}  // namespace game

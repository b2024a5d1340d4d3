#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/render/Sprite.h"
#include "game/content/records/RewardFeatureRecords.h"
#include "game/rewards/news/NewsRecords.h"

#include <memory>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// The message part of a news row: its text, its reward and the collect button.
class NewsMessageSlot final : public engine::Component {
public:
    static constexpr const char* GREEN_BUTTON = "green_button";
    static constexpr const char* GREY_BUTTON = "grey_button";
    static constexpr const char* SPECIAL_CURRENCY_SPRITE = "top_panel_special_currency";

    engine::Ref<engine::Text> _newsMessageText;
    engine::Ref<engine::Button> _collectButton;
    engine::Ref<engine::Text> _rewardValueText;
    engine::Ref<engine::Image> _rewardImage;
    std::shared_ptr<const NewsData> _newsData;

    void Create(std::shared_ptr<const NewsData> newsData);
    // Grants the item's valid rewards, saves, marks the item collected.
    void Collect();

private:
    void SetButton(bool collected);
};

// One row of the news tab: the picture, the title, the new-item ribbons and
// the message.
class NewsSlot final : public engine::Component {
public:
    engine::Ref<engine::Image> _newsImage;
    engine::Ref<engine::Text> _newsTitleText;
    engine::Ref<engine::GameObject> _newRibbonTop;
    engine::Ref<engine::GameObject> _newRibbonBottom;
    engine::Ref<NewsMessageSlot> _newsMessage;
    std::shared_ptr<const NewsData> _newsData;

    void Create(std::shared_ptr<const NewsData> newsData);
    void OnSpriteLoaded(const NewsData& news, engine::SpritePtr sprite);

    static engine::RectTransform* BuildRow(engine::RectTransform* content);

protected:
    void OnDestroy() override { spriteLoaded_.Reset(); }

private:
    engine::Subscription spriteLoaded_;
};

// One row of the video tab: locked until the player's stars reach the video's,
// then watchable; the first watch pays.
class InGameVideoSlot final : public engine::Component {
public:
    static constexpr const char* SPECIAL_CURRENCY_SPRITE = "top_panel_special_currency";
    static constexpr double OpenDelay = 2.0;

    engine::Ref<engine::GameObject> _unlockState;
    engine::Ref<engine::Image> _unlockItemImage;
    engine::Ref<engine::Text> _unlockTitleText;
    engine::Ref<engine::Button> _defaultWatchButton;
    engine::Ref<engine::Button> _rewardWatchButton;
    engine::Ref<engine::Text> _rewardValueText;
    engine::Ref<engine::Image> _rewardImage;
    engine::Ref<engine::GameObject> _lockState;
    engine::Ref<engine::Image> _lockItemImage;
    engine::Ref<engine::Text> _lockTitleText;
    engine::Ref<engine::Image> _starsFillImage;
    engine::Ref<engine::Text> _starsCounterText;
    InGameVideoData _data;

    void Create(const InGameVideoData& data);
    void WatchVideo();

    static engine::RectTransform* BuildRow(engine::RectTransform* content);

private:
    // Opens the link after `delay` seconds (at once for 0).
    void OpenUrl(double delay);
};

}  // namespace game

/*
 * Fills the news and video rows with their data and carries out what their buttons do.
 * NewsSlot::Create passes the item to its message part, subscribes to loaded pictures and then
 * asks the manager for its own. Collecting news and watching a video follow a similar path: check
 * that the reward is still open, pay it, start the drop animation, save and report. The open or
 * taken state is read from the preferences for news and from the manager's watched list for
 * videos, so a reused row shows the right button.
 */
#include "game/rewards/news/NewsSlots.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/loader/ExternalLink.h"
#include "game/map/MapController.h"
#include "game/map/MapServices.h"
#include "game/rewards/news/DailyNewsManager.h"
#include "game/save/PlayerManager.h"
#include "game/services/AnalyticsReporter.h"
#include "game/ui/UIController.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {
namespace {

using Type = ResourceLoader::LoaderType;

// A reference that gives null is skipped, so a row lacking some widget can still be filled.
template <typename T>
void SetText(const engine::Ref<T>& ref, const std::string& text) {
    if (T* label = ref.Get()) {
        label->SetText(text);
    }
}

void SetShown(const engine::Ref<engine::GameObject>& ref, bool on) {
    if (engine::GameObject* go = ref.Get()) {
        go->SetActive(on);
    }
}

// Takes a plain pointer so that images and buttons can both be passed as components.
void SetShown(engine::Component* c, bool on) {
    if (c != nullptr) {
        c->gameObject()->SetActive(on);
    }
}

// When the sprite is not found, the image keeps the one it had and a warning is logged.
void SetSprite(engine::Image* image, Type atlas, const std::string& name) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    if (image == nullptr || assets == nullptr) {
        return;
    }
    if (engine::SpritePtr sprite = assets->GetSprite(atlas, name)) {
        image->SetSprite(std::move(sprite));
    } else {
        engine::Log::Warn("news: no sprite \"{}\"", name);
    }
}

// A reward's icon: special currency has its own, the rest their resource's.
void SetRewardIcon(engine::Image* image, Config::Resources resource, const char* specialSprite) {
    if (resource == Config::Resources::SPECIAL_CURRENCY) {
        SetSprite(image, Type::OTHER, specialSprite);
        return;
    }
    const ContentManager* content = GameManager::ContentManager.Get();
    // An unknown resource changes nothing, so the icon keeps its previous sprite.
    if (const Resource* r = content != nullptr ? content->GetResource(resource) : nullptr) {
        SetSprite(image, Type::RESOURCE, r->image);
    }
}

DailyNewsManager* News(std::string_view call) {
    DailyNewsManager* news = GameManager::DailyNewsManager.Get();
    if (news == nullptr) {
        GameManager::LogEmptySlot("DailyNewsManager", call);
    }
    return news;
}

void RefreshDailyIcon() {
    if (UIController* ui = MapServices::Ui("SetDailyRewardIconParticleVisibility")) {
        ui->SetDailyRewardIconParticleVisibility();
    }
}

// A point below or right of a control, where a reward's drop starts.
engine::Vec3 Below(const engine::Component* c, float down) {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(c->transform());
    engine::Vec3 at = rect != nullptr ? rect->position() : engine::Vec3{};
    if (rect != nullptr) {
        at.y -= down * rect->lossyScale().y;
    }
    return at;
}

}  // namespace

// Can be called again on a reused row, so each text and the reward icon are set or hidden on both
// paths.
void NewsMessageSlot::Create(std::shared_ptr<const NewsData> newsData) {
    _newsData = std::move(newsData);
    if (_newsData == nullptr) {
        return;
    }
    const NewsMessage* message = DailyNewsManager::ChosenMessage(*_newsData);
    // An item with no text in the language or in English shows none.
    SetText(_newsMessageText, message != nullptr ? message->Message : std::string());
    // The row has room for one reward, so only the first is shown, although Collect pays every
    // valid one.
    const NewsReward* first = _newsData->Rewards.empty() ? nullptr : &_newsData->Rewards.front();
    const bool shown = first != nullptr && first->Granted().has_value();
    SetText(_rewardValueText, shown ? std::to_string(first->Value) : std::string());
    SetShown(_rewardImage.Get(), shown);
    if (shown) {
        SetRewardIcon(_rewardImage.Get(), *first->Granted(), SPECIAL_CURRENCY_SPRITE);
    }
    if (engine::Button* button = _collectButton.Get()) {
        button->gameObject()->SetName("CollectButton_" + _newsData->ImageName);
    }
    SetButton(DailyNewsManager::IsCollected(*_newsData));
}

// Keeps the button's colour and its ability to be pressed in step: grey and locked once collected,
// green and open before.
void NewsMessageSlot::SetButton(bool collected) {
    engine::Button* button = _collectButton.Get();
    if (button == nullptr) {
        return;
    }
    button->SetInteractable(!collected);
    SetSprite(button->gameObject()->GetComponent<engine::Image>(), Type::UI_ELEMENTS,
              collected ? GREY_BUTTON : GREEN_BUTTON);
}

void NewsMessageSlot::Collect() {
    // The stored mark is checked again on each click, so a second click after the mark is set pays
    // nothing.
    if (_newsData == nullptr || DailyNewsManager::IsCollected(*_newsData)) {
        return;
    }
    const NewsData& item = *_newsData;
    PlayerManager* player = MapServices::Player("AddResource");
    MapController* map = GameManager::MapController.Get();
    for (const NewsReward& reward : item.Rewards) {
        // The rows come from the network: only a known resource and a positive amount pay.
        const std::optional<Config::Resources> resource = reward.Granted();
        if (!resource) {
            engine::Log::Warn("news: \"{}\": the reward {} x {} is skipped", item.ImageName,
                              reward.Resource, reward.Value);
            continue;
        }
        if (player != nullptr) {
            player->AddResource(*resource, reward.Value, "", true, false, true);
        }
        // The drop starts from the message text, so it is left out when that reference is empty.
        if (map != nullptr && _newsMessageText) {
            map->MakeBoughtResourceAnimation(Below(_newsMessageText.Get(), 500.0f), *resource,
                                             std::min(reward.Value, 15), true);
        }
    }
    // Saved once after the loop, so several rewards share one write.
    if (player != nullptr) {
        player->SaveData();
    }
    SetButton(true);
    if (engine::IoSystem* io = engine::IoSystem::Current()) {
        // This key is what IsCollected and HasUncollectedNews look for; Save flushes it right
        // away.
        io->prefs().SetInt(item.CollectKey(), 0);
        io->prefs().Save();
    }
    MapServices::ReportToBoth("ReportCollectNews",
                              [&](AnalyticsReporter& r) { r.ReportCollectNews(item.ImageName); });
    // Comes after the mark is stored, so the dot is worked out with this item already collected.
    RefreshDailyIcon();
}

void NewsSlot::Create(std::shared_ptr<const NewsData> newsData) {
    _newsData = std::move(newsData);
    // Drops the previous item's subscription before anything else, also when the new item is null.
    spriteLoaded_.Reset();
    if (_newsData == nullptr) {
        return;
    }
    if (NewsMessageSlot* message = _newsMessage.Get()) {
        message->Create(_newsData);
    }
    SetShown(_newRibbonTop, _newsData->New);
    SetShown(_newRibbonBottom, _newsData->New);
    const NewsMessage* message = DailyNewsManager::ChosenMessage(*_newsData);
    SetText(_newsTitleText, message != nullptr ? message->Title : std::string());
    // Hides the picture left from an earlier item until this one's arrives; if the download fails
    // it stays hidden.
    SetShown(_newsImage.Get(), false);
    DailyNewsManager* news = News("GetSprite");
    if (news == nullptr) {
        return;
    }
    // Must come before GetSprite, which raises the signal inside the call when the picture is
    // already in memory.
    spriteLoaded_ = news->OnSpriteLoaded.Subscribe(
        [this](const NewsData& item, engine::SpritePtr sprite) { OnSpriteLoaded(item, sprite); });
    news->GetSprite(*_newsData);
}

void NewsSlot::OnSpriteLoaded(const NewsData& news, engine::SpritePtr sprite) {
    // Every row hears every picture; only its own item's is taken.
    if (_newsData == nullptr || &news != _newsData.get()) {
        return;
    }
    // A row needs its picture once, so it stops listening here.
    spriteLoaded_.Reset();
    if (engine::Image* image = _newsImage.Get()) {
        image->SetSprite(std::move(sprite));
        image->gameObject()->SetActive(true);
    }
}

void InGameVideoSlot::Create(const InGameVideoData& data) {
    // The row keeps its own copy, since a click on the watch button uses it long after this call.
    _data = data;
    const int32_t stars = MapServices::Have(Config::Resources::STARS);
    const bool unlocked = stars >= data.stars;
    SetShown(_unlockState, unlocked);
    SetShown(_lockState, !unlocked);
    const std::string title = MapServices::Lockit(data.id);
    // Both states get the picture, named by the video's id, so either can be shown.
    for (const engine::Ref<engine::Image>* image : {&_unlockItemImage, &_lockItemImage}) {
        SetSprite(image->Get(), Type::VIDEO, data.id);
    }
    SetText(_unlockTitleText, title);
    SetText(_lockTitleText, title);
    if (engine::Image* fill = _starsFillImage.Get()) {
        // The cast keeps the division from dropping the fraction: 3 of 12 stars gives 0.25. A
        // video that needs no stars gets a full bar instead of a division by zero.
        fill->SetFillAmount(data.stars > 0 ? static_cast<float>(stars) / data.stars : 1.0f);
    }
    SetText(_starsCounterText, fmt::format("{}/{}", stars, data.stars));
    DailyNewsManager* news = News("GetWatchedVideos");
    const bool watched = news != nullptr && news->IsWatched(data.id);
    // Opposite conditions keep exactly one of the two overlapping buttons visible.
    SetShown(_defaultWatchButton.Get(), watched);
    SetShown(_rewardWatchButton.Get(), !watched);
    for (engine::Button* button : {_defaultWatchButton.Get(), _rewardWatchButton.Get()}) {
        if (button != nullptr) {
            button->gameObject()->SetName("WatchButton_" + data.id);
        }
    }
    // Both a resource and a positive amount are needed; WatchVideo applies the same test, so the
    // row shows a reward only if it would be paid.
    const bool pays = data.rewardResource != Config::Resources::NONE && data.rewardValue > 0;
    SetText(_rewardValueText, pays ? std::to_string(data.rewardValue) : std::string());
    SetShown(_rewardImage.Get(), pays);
    if (pays) {
        SetRewardIcon(_rewardImage.Get(), data.rewardResource, SPECIAL_CURRENCY_SPRITE);
    }
    // Showing an unlocked row counts as seeing it. MarkSeen stands last because it writes the
    // mark, and the dot is refreshed only when a new mark was made.
    if (unlocked && !DailyNewsManager::IsSeen(data.id) && DailyNewsManager::MarkSeen(data.id)) {
        RefreshDailyIcon();
    }
}

void InGameVideoSlot::WatchVideo() {
    DailyNewsManager* news = News("AddVideo");
    // Read before AddVideo, which puts the id on the watched list; asked afterwards it would be
    // true for a first watch as well.
    const bool watched = news != nullptr && news->IsWatched(_data.id);
    if (!watched) {
        // A video without a reward, or with none above 0, pays nothing.
        const bool pays = _data.rewardResource != Config::Resources::NONE && _data.rewardValue > 0;
        if (PlayerManager* player = MapServices::Player("AddResource"); player != nullptr && pays) {
            player->AddResource(_data.rewardResource, _data.rewardValue, "", true, false, true);
        }
        // Switches to the plain button at once, without waiting for the row to be filled again.
        SetShown(_defaultWatchButton.Get(), true);
        SetShown(_rewardWatchButton.Get(), false);
        if (MapController* map = GameManager::MapController.Get(); map != nullptr && pays) {
            const auto* rect = dynamic_cast<const engine::RectTransform*>(transform());
            engine::Vec3 start = rect != nullptr ? rect->position() : engine::Vec3{};
            if (rect != nullptr) {
                // Moves the start sideways by half the row's width in world units: a width of 1360
                // at a scale of 0.5 adds 340.
                start.x += rect->rect().width * 0.5f * rect->lossyScale().x;
            }
            map->MakeBoughtResourceAnimation(start, _data.rewardResource, _data.rewardValue, true);
        }
    }
    if (news != nullptr) {
        // Goes before SaveData, so the save made below already has this id on the watched list.
        news->AddVideo(_data.id);
    }
    if (PlayerManager* player = MapServices::Player("SaveData")) {
        player->SaveData();
    }
    const std::string id = _data.id;
    MapServices::ReportToBoth("ReportVideoWatched",
                              [&](AnalyticsReporter& r) { r.ReportVideoWatched(id); });
    // The reward's drop plays before the page opens.
    OpenUrl(watched ? 0.0 : OpenDelay);
}

void InGameVideoSlot::OpenUrl(double delay) {
    // The wait runs on the manager: the row may be recycled or closed meanwhile.
    if (DailyNewsManager* news = News("OpenVideoLink")) {
        news->OpenVideoLink(_data.url, delay);
    } else {
        // Without the manager there is nothing to run the wait on, so the link opens immediately
        // and the delay is ignored.
        ExternalLink::Open(_data.url);
    }
}

}  // namespace game

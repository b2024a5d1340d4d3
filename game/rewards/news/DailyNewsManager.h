#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/render/Sprite.h"
#include "game/content/records/RewardFeatureRecords.h"
#include "game/rewards/news/NewsRecords.h"
#include "game/save/records/RewardRecords.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The news feed downloaded once a run, with each item's picture fetched on
// demand and kept in the data folder; and the list of watched in-game videos,
// kept in the save.
class DailyNewsManager final : public engine::Component {
public:
    using NewsPtr = std::shared_ptr<const NewsData>;

    // An item's picture is ready; rows compare the item by identity.
    engine::Signal<const NewsData&, engine::SpritePtr> OnSpriteLoaded;
    // A video was watched (each watch, the first and every later one).
    engine::Signal<const std::string&> OnVideoWatched;

    static std::string NEWS_DATA_URL();
    // The picture's address; the name goes in as one percent-encoded path segment.
    static std::string NEWS_IMAGE_URL(std::string_view imageName);

    // Once a run: starts the feed's download.
    void Init();
    // The items sorted by Order (equal orders keep their file order); empty
    // until the download succeeded.
    const std::vector<NewsPtr>& Data() const { return _newsData; }
    bool FeedLoaded() const { return feedLoaded_; }

    // Raises OnSpriteLoaded at once when the picture is loaded, else after its
    // download; nothing when the download fails.
    void GetSprite(const NewsData& data);
    bool HasSprite(const NewsData& data) const { return _sprites.count(&data) != 0; }

    // The message shown for an item in the current language, else English; null for neither.
    static const NewsMessage* ChosenMessage(const NewsData& data);
    static bool IsCollected(const NewsData& data);
    // Any item without its collected mark.
    bool HasUncollectedNews() const;

    // The video half: the save's record; nothing for a new game.
    void LoadFromSaveData(const std::optional<VideoSaveData>& data);
    const VideoSaveData& SaveData() const { return _videoSaveData; }
    // Appends the id once, then always raises OnVideoWatched.
    void AddVideo(const std::string& videoId);
    const std::vector<std::string>& GetWatchedVideos() const { return _videoSaveData.Data; }
    bool IsWatched(const std::string& videoId) const;

    // The current map's videos, in display order.
    static std::vector<InGameVideoData> Videos();
    // A video id that is one of the game's own preference keys gets no seen mark.
    static bool CanMarkSeen(const std::string& videoId);
    static bool IsSeen(const std::string& videoId);
    // Sets the seen mark and flushes the preferences; false when the id cannot carry one.
    static bool MarkSeen(const std::string& videoId);
    // Some video unlocked by the player's stars has no seen mark yet.
    bool HasUnseenVideo() const;
    // Opens a video's page through the platform's link opener, after `delay` seconds.
    void OpenVideoLink(std::string url, double delay);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine LoadFeed();
    engine::Routine LoadSprite(NewsPtr data);
    engine::Routine OpenLinkLater(std::string url, double delay);
    void LoadCachedSprites();
    NewsPtr Find(const NewsData& data) const;

    std::vector<NewsPtr> _newsData;
    std::map<const NewsData*, engine::SpritePtr> _sprites;
    // Items whose picture is being downloaded: a row shown again waits for it.
    std::set<const NewsData*> loading_;
    VideoSaveData _videoSaveData;
    bool initStarted_ = false;
    bool feedLoaded_ = false;
};

}  // namespace game

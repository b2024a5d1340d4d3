/*
 * Downloads the news list once, sorts it and holds each item in a shared pointer, whose address
 * then keys the pictures and the running downloads. Init starts LoadFeed, which fills the list,
 * picks up cached pictures and refreshes the daily button's dot. GetSprite answers from memory or
 * starts LoadSprite, which announces the picture first and stores it on disk afterwards. Collected
 * and seen marks are preference keys whose presence alone counts, while watched video ids sit in a
 * record exchanged with the save. Without an IoSystem nothing is downloaded and no mark is found.
 */
#include "game/rewards/news/DailyNewsManager.h"

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Http.h"
#include "engine/io/IoSystem.h"
#include "engine/io/NameValidator.h"
#include "engine/io/Png.h"
#include "engine/io/Prefs.h"
#include "engine/io/Url.h"
#include "game/content/ContentManager.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/loader/ExternalLink.h"
#include "game/localization/LanguageManager.h"
#include "game/save/PlayerManager.h"
#include "game/save/ReservedPreferenceKeys.h"
#include "game/ui/UIController.h"

#include <algorithm>

namespace game {
namespace {

// The texture must not be null: its size is read here, before the pointer is moved into the
// sprite.
engine::SpritePtr WholeSprite(const std::string& name, engine::TexturePtr texture) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    sprite->rect = {0.0f, 0.0f, static_cast<float>(texture->width()),
                    static_cast<float>(texture->height())};
    sprite->pivot = {0.5f, 0.5f};
    sprite->pixelsPerUnit = 1.0f;
    sprite->texture = std::move(texture);
    return sprite;
}

// Only a plain file name gets a cache file in the data folder.
std::string CacheFile(const NewsData& data) {
    // An empty result means "do not cache", and both callers test for it. A safe name such as
    // "spring" becomes "spring.png".
    return engine::NameValidator::IsSafeName(data.ImageName) ? data.ImageName + ".png"
                                                             : std::string();
}

// Null when no IoSystem exists; the callers then treat an item as uncollected and a video as
// unseen.
engine::Prefs* Preferences() {
    engine::IoSystem* io = engine::IoSystem::Current();
    return io != nullptr ? &io->prefs() : nullptr;
}

}  // namespace

std::string DailyNewsManager::NEWS_DATA_URL() {
    return Config::ContentBaseUrl() + "/lanternhall/News/News.json";
}

std::string DailyNewsManager::NEWS_IMAGE_URL(std::string_view imageName) {
    // The name comes from the network: one encoded path segment, never raw text.
    std::string url = Config::ContentBaseUrl() + "/lanternhall/News/{0}.png";
    const size_t at = url.find("{0}");
    if (at != std::string::npos) {
        // The 3 is the length of "{0}", so exactly the placeholder is replaced by the encoded
        // name.
        url.replace(at, 3, engine::Url::EncodeSegment(imageName));
    }
    return url;
}

void DailyNewsManager::Awake() {
    GameManager::Register(GameManager::DailyNewsManager, this);
}

void DailyNewsManager::OnDestroy() {
    // The routines touch members after they resume, so they must not outlive this component.
    StopAllRoutines();
}

void DailyNewsManager::Init() {
    if (initStarted_) {
        return;
    }
    // The flag is set before the download and never cleared, so a failed feed is not asked for
    // again.
    initStarted_ = true;
    StartRoutine(LoadFeed());
}

engine::Routine DailyNewsManager::LoadFeed() {
    engine::IoSystem* io = engine::IoSystem::Current();
    if (io == nullptr) {
        engine::Log::Info("news: no network, no news this run");
        co_return;
    }
    std::shared_ptr<engine::HttpRequest> request = io->http().Get(NEWS_DATA_URL());
    co_await request;
    if (!request->Ok()) {
        // One attempt a run; the tab stays empty.
        engine::Log::Info("news: \"{}\" {}, no news this run", request->Url(),
                          engine::HttpErrorName(request->Error()));
        co_return;
    }
    NewsDataContainer file;
    std::string error;
    // The text is parsed into a local container, so a bad file leaves _newsData as it was.
    if (!NewsDataContainer::Parse(request->BodyText(), file, error)) {
        engine::Log::Warn("news: not a news file ({}), no news this run", error);
        co_return;
    }
    // Orders 2, -1, 2 come out as -1, 2, 2, with the two equal items still in file order. An item
    // without an Order keeps the default -1 and so comes before those numbered from 0.
    std::stable_sort(file.News.begin(), file.News.end(),
                     [](const NewsData& a, const NewsData& b) { return a.Order < b.Order; });
    _newsData.clear();
    for (NewsData& item : file.News) {
        // Each item gets its own allocation, so its address stays fixed when the vector grows.
        // _sprites, loading_ and the rows all depend on that address.
        _newsData.push_back(std::make_shared<const NewsData>(std::move(item)));
    }
    // Set for an empty feed too: it tells a list that was read and has no items from one that did
    // not arrive.
    feedLoaded_ = true;
    // Needs the finished list, because the sprites are stored under the items' addresses.
    LoadCachedSprites();
    engine::Log::Info("news: {} items", _newsData.size());
    // The daily button's dot now knows of the open items.
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->SetDailyRewardIconParticleVisibility();
    }
}

// Fills _sprites without raising OnSpriteLoaded; a row gets a cached picture when it calls
// GetSprite.
void DailyNewsManager::LoadCachedSprites() {
    engine::IoSystem* io = engine::IoSystem::Current();
    if (io == nullptr) {
        return;
    }
    for (const NewsPtr& item : _newsData) {
        const std::string file = CacheFile(*item);
        if (file.empty() || !io->data().Exists(file)) {
            continue;
        }
        engine::ReadResult read = io->data().Read(file);
        std::string why;
        engine::TexturePtr texture =
            read ? engine::Texture::FromPng("news_" + item->ImageName, read.bytes, &why) : nullptr;
        if (texture == nullptr) {
            // A damaged cache file: the picture is fetched again.
            engine::Log::Warn("news: the cached picture \"{}\" cannot be read ({})", file,
                              read ? why : read.error);
            continue;
        }
        _sprites[item.get()] = WholeSprite(item->ImageName, std::move(texture));
    }
}

// Turns a plain reference into shared ownership. The comparison is by address, so a copy of an
// item is not found even when its fields are equal.
DailyNewsManager::NewsPtr DailyNewsManager::Find(const NewsData& data) const {
    for (const NewsPtr& item : _newsData) {
        if (item.get() == &data) {
            return item;
        }
    }
    return nullptr;
}

// A picture in memory is dispatched before this call returns, so a caller has to subscribe first
// or it misses the signal.
void DailyNewsManager::GetSprite(const NewsData& data) {
    if (auto it = _sprites.find(&data); it != _sprites.end()) {
        OnSpriteLoaded.Dispatch(data, it->second);
        return;
    }
    NewsPtr item = Find(data);
    if (item == nullptr) {
        engine::Log::Warn("news: a picture asked for an item that is not in the feed");
        return;
    }
    // A failed insert means the item's download is already running; its one dispatch will reach
    // every row subscribed by then.
    if (!loading_.insert(item.get()).second) {
        return;
    }
    StartRoutine(LoadSprite(std::move(item)));
}

// The pointer is taken by value, so the routine keeps the item alive while it waits for the
// network.
engine::Routine DailyNewsManager::LoadSprite(NewsPtr data) {
    engine::IoSystem* io = engine::IoSystem::Current();
    if (io == nullptr) {
        co_return;
    }
    std::shared_ptr<engine::HttpRequest> request = io->http().Get(NEWS_IMAGE_URL(data->ImageName));
    co_await request;
    // Cleared before the result is looked at, so after a failed download the next GetSprite can
    // try again.
    loading_.erase(data.get());
    if (!request->Ok()) {
        engine::Log::Info("news: picture \"{}\" {}", request->Url(),
                          engine::HttpErrorName(request->Error()));
        co_return;
    }
    std::string why;
    engine::TexturePtr texture =
        engine::Texture::FromPng("news_" + data->ImageName, request->Body(), &why);
    if (texture == nullptr) {
        engine::Log::Warn("news: picture \"{}\" is not an image ({})", request->Url(), why);
        co_return;
    }
    if (_sprites.count(data.get()) != 0) {
        // An earlier download of the same item got there first.
        co_return;
    }
    engine::SpritePtr sprite = WholeSprite(data->ImageName, texture);
    // Stored before the dispatch, so a listener that calls HasSprite already gets true. The disk
    // write comes last, and its failure costs only the cached copy, not the picture on screen.
    _sprites[data.get()] = sprite;
    OnSpriteLoaded.Dispatch(*data, sprite);
    const std::string file = CacheFile(*data);
    if (file.empty()) {
        engine::Log::Info("news: \"{}\" is no plain file name; its picture is not kept",
                          data->ImageName);
        co_return;
    }
    std::optional<engine::Bytes> png =
        engine::Png::Encode({texture->width(), texture->height(), texture->pixels()}, &why);
    if (!png) {
        engine::Log::Warn("news: picture \"{}\" cannot be encoded ({})", file, why);
        co_return;
    }
    if (engine::IoResult written = io->data().Write(file, *png); !written) {
        engine::Log::Warn("news: picture \"{}\" cannot be kept ({})", file, written.error);
    }
}

const NewsMessage* DailyNewsManager::ChosenMessage(const NewsData& data) {
    const LanguageManager* language = GameManager::LanguageManager.Get();
    // English also stands in while no LanguageManager is registered.
    return data.MessageFor(language != nullptr ? language->CurrentLanguage()
                                               : SystemLanguage::English);
}

bool DailyNewsManager::IsCollected(const NewsData& data) {
    engine::Prefs* prefs = Preferences();
    // Only the key's presence matters: collecting stores the value 0, so testing the value would
    // make a collected item look open.
    return prefs != nullptr && prefs->HasKey(data.CollectKey());
}

bool DailyNewsManager::HasUncollectedNews() const {
    // An empty list gives false, so there is nothing to collect before the feed has loaded.
    return std::any_of(_newsData.begin(), _newsData.end(),
                       [](const NewsPtr& item) { return !IsCollected(*item); });
}

void DailyNewsManager::LoadFromSaveData(const std::optional<VideoSaveData>& data) {
    // A save without the record replaces the list with an empty one, so ids from an earlier load
    // do not linger.
    _videoSaveData = data.value_or(VideoSaveData{});
}

void DailyNewsManager::AddVideo(const std::string& videoId) {
    // Keeps each id at most once in the saved list, while the signal below is raised for repeats
    // too.
    if (!IsWatched(videoId)) {
        _videoSaveData.Data.push_back(videoId);
    }
    OnVideoWatched.Dispatch(videoId);
}

bool DailyNewsManager::IsWatched(const std::string& videoId) const {
    const std::vector<std::string>& watched = _videoSaveData.Data;
    return std::find(watched.begin(), watched.end(), videoId) != watched.end();
}

std::vector<InGameVideoData> DailyNewsManager::Videos() {
    const ContentManager* content = GameManager::ContentManager.Get();
    const AdditionalFeature* feature =
        content != nullptr ? content->GetAdditionalFeature(GameManager::MapId) : nullptr;
    // Returns a copy of the list, empty when the content or the map's feature record is absent.
    return feature != nullptr ? feature->inGameVideoData : std::vector<InGameVideoData>{};
}

bool DailyNewsManager::CanMarkSeen(const std::string& videoId) {
    // Seen marks use the bare video id as the key, in the same store as the game's settings. A
    // reserved id would read as seen from the start, and marking it would overwrite that setting
    // with 0.
    return !videoId.empty() && !ReservedPreferenceKeys::IsReserved(videoId);
}

bool DailyNewsManager::IsSeen(const std::string& videoId) {
    engine::Prefs* prefs = Preferences();
    return prefs != nullptr && CanMarkSeen(videoId) && prefs->HasKey(videoId);
}

bool DailyNewsManager::MarkSeen(const std::string& videoId) {
    engine::Prefs* prefs = Preferences();
    if (prefs == nullptr || !CanMarkSeen(videoId)) {
        engine::Log::Warn("videos: \"{}\" is one of the game's own settings; no seen mark",
                          videoId);
        return false;
    }
    // The 0 is only a filler, because IsSeen tests whether the key exists.
    prefs->SetInt(videoId, 0);
    prefs->Save();
    return true;
}

bool DailyNewsManager::HasUnseenVideo() const {
    const PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        return false;
    }
    const int32_t stars = player->GetResource(Config::Resources::STARS);
    for (const InGameVideoData& video : Videos()) {
        // An id that cannot carry its mark would light the dot for good.
        if (video.stars <= stars && CanMarkSeen(video.id) && !IsSeen(video.id)) {
            return true;
        }
    }
    return false;
}

void DailyNewsManager::OpenVideoLink(std::string url, double delay) {
    // A zero or negative delay opens the link within this call, with no routine started.
    if (delay <= 0.0) {
        ExternalLink::Open(url);
        return;
    }
    StartRoutine(OpenLinkLater(std::move(url), delay));
}

// The url is a value parameter, so the routine owns its text through the wait.
engine::Routine DailyNewsManager::OpenLinkLater(std::string url, double delay) {
    co_await engine::Wait(delay);
    ExternalLink::Open(url);
}

}  // namespace game

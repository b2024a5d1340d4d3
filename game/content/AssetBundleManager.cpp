/*
 * Fetches asset bundles through a versioned cache and turns them into map databases, layouts,
 * texts and sprite atlases, handed on by call or event. Awake picks network and cache, Start reads
 * the version files kept from earlier runs, and downloads run as coroutines. A scene load first
 * gets the server's version list, which also gives the versions of flying-object and person
 * bundles; those loads do not fetch it, so it should be there before them. The content bundle has
 * a version file of its own. Failures add to one shared streak that delays the next download, and
 * a successful fetch ends it.
 */
#include "game/content/AssetBundleManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/AssetBundle.h"
#include "engine/io/BundleCache.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Http.h"
#include "engine/io/IoSystem.h"
#include "engine/io/JsonReader.h"
#include "engine/io/JsonUtil.h"
#include "engine/io/NameValidator.h"
#include "engine/io/PictureCheck.h"
#include "engine/io/Resources.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentJson.h"
#include "game/content/ContentManager.h"
#include "game/content/MapDatabase.h"
#include "game/core/Config.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

// A function-local static is built on first use, so the folder can be set while other statics are
// still being initialised. An empty path means that none was chosen yet.
std::filesystem::path& DataFolderStorage() {
    static std::filesystem::path folder;
    return folder;
}

const char* RequestErrorText(const engine::HttpRequest& request) {
    return engine::HttpErrorName(request.Error());
}

// A whole number in [min, max]; a float, a text or anything outside is refused
// instead of being read as the record's default.
bool WholeInRange(const nlohmann::json& v, int64_t min, int64_t max) {
    // nlohmann::json counts an unsigned value as an integer too, so this branch must come first:
    // read as int64_t, a number above that type's range would wrap. The parser stores non-negative
    // whole numbers as unsigned, so 3000000000 against a max of 2147483647 is refused here, while
    // -1 goes to the signed branch. The cast of max relies on it not being negative.
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        return u <= static_cast<uint64_t>(max) && (min <= 0 || u >= static_cast<uint64_t>(min));
    }
    if (v.is_number_integer()) {
        int64_t i = v.get<int64_t>();
        return i >= min && i <= max;
    }
    return false;
}

constexpr int kVersionListDepth = 3;

// The result is false in each case, so a reader can store its reason and fail in one return
// statement. A null error loses only the text.
bool Refuse(std::string* error, std::string why) {
    if (error != nullptr) {
        *error = std::move(why);
    }
    return false;
}

}  // namespace

// Belongs before Awake: a private cache is built there with the folder of that moment, while the
// version files ask for the folder at each read and write. A later change would split the two.
void AssetBundleManager::SetDataFolder(std::filesystem::path folder) {
    DataFolderStorage() = std::move(folder);
}

// With no folder set, the working directory at the first call is stored and used from then on,
// even if the process changes directory later.
const std::filesystem::path& AssetBundleManager::DataFolder() {
    if (DataFolderStorage().empty()) {
        DataFolderStorage() = std::filesystem::current_path();
    }
    return DataFolderStorage();
}

AssetBundleManager::AssetBundleManager() = default;
AssetBundleManager::~AssetBundleManager() = default;

// The manager keeps plain pointers and does not own them, so both objects must outlive its use of
// them. Given both before Awake, it keeps them; given just one, Awake replaces the pair.
void AssetBundleManager::UseBackends(engine::Http* http, engine::BundleCache* cache) {
    http_ = http;
    cache_ = cache;
}

// Takes the backends in order of preference: a full pair from UseBackends, the shared pair, then a
// private one. A refused registration ends Awake before any is chosen.
void AssetBundleManager::Awake() {
    if (!GameManager::Register(GameManager::AssetBundleManager, this)) {
        return;
    }
    // The game's shared network and cache, so offline and the frame step apply to downloads too.
    engine::IoSystem* io = engine::IoSystem::Current();
    // The shared pair serves only when its data root is this manager's folder; otherwise bundles
    // would land apart from the version files. The paths are compared as text after normalising:
    // "data/./x" equals "data/x", but a link to the same folder does not match.
    if ((http_ == nullptr || cache_ == nullptr) && io != nullptr &&
        std::filesystem::path(io->data().Root()).lexically_normal() ==
            DataFolder().lexically_normal()) {
        http_ = &engine::IoSystem::Get().http();
        cache_ = &engine::IoSystem::Get().bundles();
    }
    if (http_ == nullptr || cache_ == nullptr) {
        ownedHttp_ = std::make_unique<engine::Http>();
        // The cache takes the Http object by reference, so that object has to exist first.
        ownedCache_ = std::make_unique<engine::BundleCache>(DataFolder(), *ownedHttp_);
        http_ = ownedHttp_.get();
        cache_ = ownedCache_.get();
    }
}

void AssetBundleManager::Start() {
    ReadLocalCopies();
}

// Steps only the private backends. The shared ones, or those from UseBackends, depend on being
// stepped by their owner.
void AssetBundleManager::Update() {
    if (ownedHttp_ != nullptr) {
        ownedHttp_->Step();
    }
    if (ownedCache_ != nullptr) {
        ownedCache_->Step();
    }
}

// Checks the raw JSON before the record is filled from the text, so that a wrong value is refused
// with a reason. Only the last step writes to out: after a failure it still holds what it held
// before.
bool AssetBundleManager::ReadVersionList(std::string_view text, AssetBundleVersion& out,
                                         std::string* error) {
    // An object, its list and the list's records: nothing deeper belongs in it.
    nlohmann::json j;
    std::string why;
    if (!engine::JsonReader::ParseText(engine::JsonUtil::StripBom(text), j, &why,
                                       kVersionListDepth)) {
        return Refuse(error, why);
    }
    if (!j.is_object()) {
        return Refuse(error, "not a JSON object");
    }
    // An empty list would cache every bundle under version 0, and no later
    // change on the server would ever be fetched.
    const auto* records = engine::JsonUtil::FindArray(j, "versions");
    if (records == nullptr || records->empty()) {
        return Refuse(error, "the list names no bundle");
    }
    // One missing or unsafe name refuses the whole list, not just its own record, so no partly
    // read list comes into use.
    for (const auto& record : *records) {
        const auto* name = engine::JsonUtil::Find(record, "assetBundleName");
        if (name == nullptr || !name->is_string() ||
            !engine::NameValidator::IsSafeName(name->get<std::string>())) {
            return Refuse(error, "a bundle name " + (name != nullptr ? name->dump() : "(none)") +
                                     " is not a plain file name");
        }
    }
    if (const auto* max = engine::JsonUtil::Find(j, "maxUpgrades");
        max != nullptr && !WholeInRange(*max, 0, MAX_MAP_BUNDLES)) {
        return Refuse(error, "maxUpgrades " + max->dump() + " is out of range 0.." +
                                 std::to_string(MAX_MAP_BUNDLES));
    }
    if (const auto* list = engine::JsonUtil::FindArray(j, "versions")) {
        for (const auto& record : *list) {
            const auto* version = engine::JsonUtil::Find(record, "assetBundleVersion");
            // A record without a version passes this check; a version such as -1, 1.5 or
            // 2147483648 refuses the list.
            if (version != nullptr &&
                !WholeInRange(*version, 0, std::numeric_limits<int32_t>::max())) {
                return Refuse(error, "a bundle version " + version->dump() + " is out of range");
            }
        }
    }
    AssetBundleVersion list;
    if (!ReadRecord(text, list, error)) {
        return false;
    }
    out = std::move(list);
    return true;
}

// Like ReadVersionList, it checks the raw number first and touches out only on success.
// GetAssetBundleContent later casts the version to int32_t, which relies on this range.
bool AssetBundleManager::ReadContentData(std::string_view text, ContentData& out,
                                         std::string* error) {
    auto parsed = engine::JsonUtil::Parse(text);
    if (!parsed.ok || !parsed.value.is_object()) {
        return Refuse(error, parsed.ok ? "not a JSON object" : parsed.error);
    }
    // The cache keys bundles by a 32-bit signed version.
    if (const auto* version = engine::JsonUtil::Find(parsed.value, "version");
        version != nullptr && !WholeInRange(*version, 0, std::numeric_limits<int32_t>::max())) {
        return Refuse(error, "content version " + version->dump() + " is out of range");
    }
    ContentData data;
    if (!ReadRecord(text, data, error)) {
        return false;
    }
    out = data;
    return true;
}

// Doubles the wait with each failure in a row: a streak of 1 gives RETRY_FIRST_DELAY, 2 gives
// twice that, 4 gives eight times, until RETRY_MAX_DELAY caps it. The exponent stops at 30, which
// keeps the product finite however long the streak grows.
double AssetBundleManager::RetryDelay() const {
    if (failureStreak_ <= 0) {
        return 0.0;
    }
    int doublings = std::min(failureStreak_ - 1, 30);
    return std::min(RETRY_MAX_DELAY, RETRY_FIRST_DELAY * std::ldexp(1.0, doublings));
}

// The delay counts from the last failure, not from the moment of asking: with a delay of 8 s and 5
// s gone by, 3 s are left. Once it has passed, the result is 0 rather than negative and callers go
// on at once.
double AssetBundleManager::RemainingRetryWait() const {
    if (failureStreak_ <= 0) {
        return 0.0;
    }
    double since = engine::Time::unscaledTime() - lastFailureAt_;
    return std::max(0.0, RetryDelay() - since);
}

// The streak stops at the largest int32_t instead of overflowing. Each failure also restarts the
// clock from which RemainingRetryWait measures.
void AssetBundleManager::NoteFailure() {
    if (failureStreak_ < std::numeric_limits<int32_t>::max()) {
        ++failureStreak_;
    }
    lastFailureAt_ = engine::Time::unscaledTime();
    engine::Log::Info("bundles: {} failed requests in a row; the next waits {:.0f} s",
                      failureStreak_, RetryDelay());
}

// lastFailureAt_ can stay as it is, since RemainingRetryWait does not look at it while the streak
// is 0.
void AssetBundleManager::NoteSuccess() {
    failureStreak_ = 0;
}

// Loads what earlier runs kept, so that this run can tell which cached bundles are outdated. A
// file that is absent or refused leaves its field as it was; while that is empty, ClearIfChanged
// clears nothing, but GetAssetBundleContent treats it as a changed version.
void AssetBundleManager::ReadLocalCopies() {
    engine::DataFolder folder(DataFolder());
    if (folder.Exists(VersionFileName)) {
        AssetBundleVersion list;
        engine::ReadResult read = folder.Read(VersionFileName);
        std::string error;
        if (read.ok && ReadVersionList(read.Text(), list, &error)) {
            cachedAssetBundleVersion = std::move(list);
        } else {
            engine::Log::Warn("bundles: local \"{}\" unreadable, treated as absent {}",
                              VersionFileName, error);
        }
    }
    if (folder.Exists(ContentVersionFileName)) {
        ContentData data;
        engine::ReadResult read = folder.Read(ContentVersionFileName);
        std::string error;
        if (read.ok && ReadContentData(read.Text(), data, &error)) {
            cachedContentData = data;
        } else {
            engine::Log::Warn("bundles: local \"{}\" unreadable, treated as absent {}",
                              ContentVersionFileName, error);
        }
    }
}

std::string AssetBundleManager::VersionListUrl() {
    return Config::ASSET_BUNDLE_PATH() + "/" +
           std::string(Config::ASSET_BUNDLE_ANDROID_VERSION_FILE_NAME);
}

std::string AssetBundleManager::ContentVersionUrl() {
    return Config::ASSET_BUNDLE_PATH() + "/" + std::string(ContentDataFileName);
}

std::string AssetBundleManager::BundleUrl(const std::string& bundleName) {
    return Config::ASSET_BUNDLE_PATH() + "/" + GetRuntimePlatform() + "/" + bundleName +
           std::string(engine::BundleCache::kExtension);
}

// -1 means that the server's list has not arrived; a number given in the list cannot be negative,
// since ReadVersionList refuses that.
int32_t AssetBundleManager::GetMaxUpgrades() const {
    return assetBundleVersion ? assetBundleVersion->maxUpgrades : -1;
}

// Gives 0 both before the list has arrived and for a name it does not hold. Callers use that 0 as
// a cache version like any other, so the answer for one name can change once the list is in.
int32_t AssetBundleManager::GetAssetBundleVersion(const std::string& name) const {
    if (!assetBundleVersion) {
        return 0;
    }
    const AssetBundleVersionRecord* record = assetBundleVersion->Find(name);
    return record ? record->assetBundleVersion : 0;
}

// Cause, file and streak are stored before the event goes out, so a handler that starts a new load
// at once already meets this failure's retry wait.
void AssetBundleManager::RaiseError(const std::string& id, FailureCause cause, std::string file) {
    engine::Log::Warn("bundles: download of \"{}\" failed", id);
    lastCause_ = cause;
    lastFailureFile_ = std::move(file);
    NoteFailure();
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->DispatchAssetBundleDownloadError(id);
    }
}

// Lack of room is tested before damage, so a request that reports both counts as NoRoom; one that
// reports neither counts as Unreachable.
void AssetBundleManager::RaiseBundleError(const std::string& id,
                                          const engine::BundleRequest& request) {
    FailureCause cause = request.IsNoRoom()    ? FailureCause::NoRoom
                         : request.IsDamaged() ? FailureCause::Damaged
                                               : FailureCause::Unreachable;
    RaiseError(id, cause, request.Name() + std::string(engine::BundleCache::kExtension));
}

void AssetBundleManager::RaiseProgress(const std::string& id, float progress) {
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->DispatchAssetBundleDownload(id, progress);
    }
}

void AssetBundleManager::RaiseCompleted(const std::string& id, int32_t sceneIndex) {
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->DispatchAssetBundleDownloadCompleted(id, sceneIndex);
    }
}

void AssetBundleManager::RaiseContent(const std::shared_ptr<MapDatabase>& content) {
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->DispatchContentDownloaded(content->id, content);
    } else {
        engine::Log::Debug("bundles: no event bus for the content");
    }
}

// Tries the exact name first and then the name with ".json" added, so a caller asking for "intro"
// also finds "intro.json". With neither in the bundle the result is empty.
std::optional<std::string> AssetBundleManager::LoadTextAsset(const engine::AssetBundle& bundle,
                                                             const std::string& name) {
    if (bundle.Contains(name)) {
        return bundle.LoadText(name);
    }
    std::string withExtension = name + ".json";
    if (bundle.Contains(withExtension)) {
        return bundle.LoadText(withExtension);
    }
    return std::nullopt;
}

namespace {

// The local copy of a version file is written again only when the server's text
// changed: the write is durable (a disk flush), and the text is mostly the same
// at every start.
engine::IoResult KeepLocalCopy(std::string_view file, const std::string& text) {
    engine::DataFolder folder(AssetBundleManager::DataFolder());
    // A copy that cannot be read counts as different and is written anew.
    if (engine::ReadResult kept = folder.Read(file);
        kept.ok && engine::AsText(kept.bytes) == text) {
        return engine::IoResult::Ok();
    }
    return folder.Write(file, text);
}

// Pages of downloaded atlases still waiting for their first decode, by bundle.
struct WaitingPage {
    // Weak, so that the list does not keep a page alive once its atlas is gone.
    std::weak_ptr<engine::Texture> page;
    std::string bundle;
};
std::vector<WaitingPage> waitingPages;

// Shown in place of a page that does not decode: a grey check, so the gap reads
// as missing art rather than as nothing there.
std::vector<uint8_t> Placeholder(int width, int height) {
    // Four bytes per pixel. The width is widened first, so that the product is not computed in
    // int.
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The squares are 16 pixels wide: at x 20, y 5 the quotients are 1 and 0, their sum is
            // odd and the value is 0x9a; at x 20, y 20 the sum is 2 and the value is 0x6e.
            const uint8_t v = ((x / 16 + y / 16) % 2) != 0 ? 0x9a : 0x6e;
            uint8_t* p = px.data() + (static_cast<size_t>(y) * width + x) * 4;
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    }
    return px;
}

}  // namespace

// Reads the atlas table, collects the bytes of each page it names and builds an atlas that decodes
// its pages on first use. Failure gives null, and error may be null if the reason is not wanted.
// The pages of a finished atlas are noted in waitingPages, so that OnUnreadablePage can trace a
// page that fails later back to its bundle. The table needs its exact name; the fallback of
// LoadTextAsset does not apply.
std::shared_ptr<engine::SpriteAtlas> AssetBundleManager::LoadAtlas(
    const engine::AssetBundle& bundle, const std::string& name, std::string* error) {
    std::optional<std::string> table = bundle.LoadText(name + ".atlas.json");
    if (!table) {
        if (error != nullptr) {
            *error = "no atlas \"" + name + "\"";
        }
        return nullptr;
    }
    auto pageNames = engine::SpriteAtlas::PageNames(*table, error);
    if (!pageNames) {
        return nullptr;
    }
    std::vector<std::vector<uint8_t>> pages;
    for (const std::string& page : *pageNames) {
        // Page names come from the bundle; the bundle looks them up, nothing touches the disk.
        std::optional<engine::Bytes> bytes = bundle.LoadBytes(page);
        if (!bytes) {
            if (error != nullptr) {
                *error = "atlas page \"" + page + "\" missing";
            }
            return nullptr;
        }
        // A cut or changed page fails the bundle now, while it can still be fetched again.
        std::string why;
        if (!engine::IsWholePicture(*bytes, &why)) {
            if (error != nullptr) {
                *error = "atlas page \"" + page + "\": " + why;
            }
            return nullptr;
        }
        pages.push_back(std::move(*bytes));
    }
    auto atlas = engine::SpriteAtlas::LoadOnFirstUse(name, *table, std::move(pages), error);
    if (atlas != nullptr) {
        // Pages that are gone or already decoded have no first decode ahead of them, so they leave
        // the list here and it does not grow with each atlas loaded.
        std::erase_if(waitingPages, [](const WaitingPage& w) {
            auto page = w.page.lock();
            return page == nullptr || page->decoded();
        });
        for (const engine::TexturePtr& page : atlas->pages()) {
            waitingPages.push_back({page, bundle.Name()});
        }
    }
    return atlas;
}

// Handles a page that LoadAtlas accepted but that does not decode. The page is matched by address,
// gets a placeholder of its own size, and the cached copies of its bundle are dropped. It also
// leaves the list, so a second report about the same page does nothing.
void AssetBundleManager::OnUnreadablePage(const engine::Texture& page, const std::string& why) {
    auto it = std::find_if(waitingPages.begin(), waitingPages.end(),
                           [&](const WaitingPage& w) { return w.page.lock().get() == &page; });
    if (it == waitingPages.end()) {
        return;  // the game's own art, or a picture of no bundle
    }
    // Copied, because the erase below destroys the entry. The texture is locked before it for the
    // same reason.
    const std::string bundle = it->bundle;
    engine::TexturePtr texture = it->page.lock();
    waitingPages.erase(it);
    texture->SetPixels(texture->width(), texture->height(),
                       Placeholder(texture->width(), texture->height()));
    AssetBundleManager* manager = GameManager::AssetBundleManager.Get();
    if (manager == nullptr || manager->cache_ == nullptr) {
        engine::Log::Error(
            "bundles: page \"{}\" of \"{}\" does not decode ({}); no cache to drop "
            "it from",
            page.name(), bundle, why);
        return;
    }
    const int dropped = manager->cache_->ClearAll(bundle);
    engine::Log::Error(
        "bundles: page \"{}\" of \"{}\" does not decode ({}); shown as a placeholder, {} cached "
        "copies dropped so that the next load fetches it again",
        page.name(), bundle, why, dropped);
}

// Compares the list kept from an earlier run with the server's. If the old one says 3 and the new
// one 4, the cached copies are dropped, but once only: the old list stays as it is, so without
// clearedThisRun_ a second load would drop the copy just downloaded. The insert stands last in the
// condition, so a name is marked only when its version did change. A name unknown to the old list
// is left alone.
void AssetBundleManager::ClearIfChanged(const std::string& bundleName) {
    if (!cachedAssetBundleVersion) {
        return;
    }
    const AssetBundleVersionRecord* cached = cachedAssetBundleVersion->Find(bundleName);
    if (cached != nullptr && cached->assetBundleVersion != GetAssetBundleVersion(bundleName) &&
        clearedThisRun_.insert(bundleName).second) {
        cache_->ClearAll(bundleName);
    }
}

// Content database.

void AssetBundleManager::GetContent() {
    // Either way the outcome arrives through RaiseContent or RaiseError, not as a return value.
    if (useContentFromDisc) {
        LoadContentFromDisc();
        return;
    }
    StartRoutine(GetAssetBundleContent(std::string(CONTENT_MAP_ID)));
}

// Works within the call, without coroutine, network or bundle cache. An empty built-in root
// selects the default Resources.
void AssetBundleManager::LoadContentFromDisc() {
    const auto& root = ContentManager::BuiltInRoot();
    engine::Resources builtIn = root.empty() ? engine::Resources() : engine::Resources(root);
    std::string path =
        std::string(Config::MAPS_RESOURCE_PATH) + std::string(BUILT_IN_CONTENT) + ".json";
    engine::ReadResult read = builtIn.LoadText(path);
    auto content = std::make_shared<MapDatabase>();
    std::string error;
    if (!read.ok || !ReadRecord(read.Text(), *content, &error)) {
        engine::Log::Error("bundles: built-in content \"{}\" unreadable {}", path, error);
        RaiseError(std::string(CONTENT_MAP_ID));
        return;
    }
    RaiseContent(content);
}

// Works in three stages: the content version, kept in contentData once fetched; the bundle of that
// version; the database named mapId inside it. A new call after a failure therefore goes on from
// the version already obtained. mapId is taken by value because the coroutine outlives the call,
// and a reference to the caller's temporary would dangle.
engine::Routine AssetBundleManager::GetAssetBundleContent(std::string mapId) {
    co_await engine::Until([this] { return cache_->IsReady(); });
    if (!contentData) {
        if (double wait = RemainingRetryWait(); wait > 0.0) {
            co_await engine::WaitRealtime(wait);
        }
        std::shared_ptr<engine::HttpRequest> request = http_->Get(ContentVersionUrl());
        co_await request;
        if (!request->Ok()) {
            engine::Log::Warn("bundles: \"{}\" {}", ContentDataFileName,
                              RequestErrorText(*request));
            // A failure of this stage is raised under the version file's name, not under mapId. An
            // answer that is too large counts as damaged, other errors as unreachable.
            RaiseError(std::string(ContentDataFileName),
                       request->Error() == engine::HttpError::TooLarge ? FailureCause::Damaged
                                                                       : FailureCause::Unreachable,
                       std::string(ContentDataFileName));
            co_return;
        }
        std::string text(engine::JsonUtil::StripBom(request->BodyText()));
        ContentData fetched;
        std::string error;
        if (!ReadContentData(text, fetched, &error)) {
            engine::Log::Warn("bundles: \"{}\" does not parse: {}", ContentDataFileName, error);
            RaiseError(std::string(ContentDataFileName), FailureCause::Damaged,
                       std::string(ContentDataFileName));
            co_return;
        }
        contentData = fetched;
        NoteSuccess();
        // Failing to keep the copy does not stop this run; the next one then compares with an
        // older file or none.
        if (auto written = KeepLocalCopy(ContentVersionFileName, text); !written) {
            engine::Log::Warn("bundles: could not keep \"{}\": {}", ContentVersionFileName,
                              written.error);
        }
    }
    const std::string contentName(ContentFileName);
    // Any difference counts, a lower number too, so the server can also go back to an earlier
    // version.
    if (!cachedContentData || cachedContentData->version != contentData->version) {
        cache_->ClearAll(contentName);
        // The cache now holds nothing older than this run's version: a restart of
        // the loader chain takes the bundle from the cache instead of fetching it
        // again on every restart of a first run.
        cachedContentData = contentData;
    }
    if (contentData->version > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
        engine::Log::Warn("bundles: content version {} out of range", contentData->version);
        RaiseError(mapId, FailureCause::Damaged, std::string(ContentDataFileName));
        co_return;
    }
    // A cached copy needs no network, so only a missing one sits out the wait after failures.
    if (!cache_->IsCached(contentName, static_cast<int32_t>(contentData->version))) {
        if (double wait = RemainingRetryWait(); wait > 0.0) {
            co_await engine::WaitRealtime(wait);
        }
    }
    auto request = cache_->Request(contentName, static_cast<int32_t>(contentData->version),
                                   BundleUrl(contentName));
    co_await request;
    if (!request->Ok()) {
        engine::Log::Warn("bundles: \"{}\" {}", contentName, request->ErrorMessage());
        RaiseBundleError(mapId, *request);
        co_return;
    }
    std::optional<std::string> text = LoadTextAsset(*request->Bundle(), mapId);
    auto content = std::make_shared<MapDatabase>();
    std::string error;
    if (!text || !ReadRecord(*text, *content, &error)) {
        engine::Log::Warn("bundles: content asset \"{}\" missing or unreadable {}", mapId, error);
        RaiseError(mapId, FailureCause::Damaged,
                   contentName + std::string(engine::BundleCache::kExtension));
        co_return;
    }
    // A bundle from the cache says nothing about the server, so it does not end the streak.
    if (!request->FromCache()) {
        NoteSuccess();
    }
    contentBundle_ = request->Bundle();
    RaiseContent(content);
}

// Scene bundles.

void AssetBundleManager::Get(const std::string& sceneId, int32_t versions, int32_t sceneIndex) {
    StartRoutine(GetAssetBundle(sceneId, versions, sceneIndex));
}

// Loads one scene bundle and hands over its layouts, an optional puzzle template and its atlas. A
// missing part is passed over and the load still completes; a layout or atlas that is present but
// unreadable fails the whole bundle. Each path through the routine ends in RaiseError or
// RaiseCompleted for sceneId.
engine::Routine AssetBundleManager::GetAssetBundle(std::string sceneId, int32_t versions,
                                                   int32_t sceneIndex) {
    co_await engine::Until([this] { return cache_->IsReady(); });
    // Checked before its first use, since the name becomes part of the cache request and of the
    // URL.
    if (!engine::NameValidator::IsSafeName(sceneId)) {
        engine::Log::Warn("bundles: refused bundle name \"{}\"", sceneId);
        RaiseError(sceneId);
        co_return;
    }
    // Scenes started together share one request for the list. Say A and B start in the same frame:
    // A sends it, B finds it and waits for the same one. The first to wake takes it out of
    // versionListRequest_ and reads it; the other sees that the pointer has changed and goes on to
    // the check of assetBundleVersion. If the list failed, each raises an error for its own scene.
    if (!assetBundleVersion) {
        if (versionListRequest_ == nullptr) {
            if (double wait = RemainingRetryWait(); wait > 0.0) {
                co_await engine::WaitRealtime(wait);
            }
        }
        // Another routine may have asked, or even got the list, while this one waited.
        if (!assetBundleVersion && versionListRequest_ == nullptr) {
            versionListRequest_ = http_->Get(VersionListUrl());
        }
        // An own reference keeps the request alive, and comparable, after another routine has
        // reset the member.
        std::shared_ptr<engine::HttpRequest> request = versionListRequest_;
        if (request != nullptr) {
            co_await request;
        }
        // The first routine to wake reads the answer; the others find the list or the failure.
        if (request != nullptr && versionListRequest_ == request) {
            versionListRequest_.reset();
            if (request->Ok()) {
                std::string text(engine::JsonUtil::StripBom(request->BodyText()));
                AssetBundleVersion fetched;
                std::string error;
                if (ReadVersionList(text, fetched, &error)) {
                    assetBundleVersion = std::move(fetched);
                    versionListDamaged_ = false;
                    NoteSuccess();
                    if (auto written = KeepLocalCopy(VersionFileName, text); !written) {
                        engine::Log::Warn("bundles: could not keep \"{}\": {}", VersionFileName,
                                          written.error);
                    }
                } else {
                    engine::Log::Warn("bundles: version list does not parse: {}", error);
                    // Kept in a member because routines that did not read the answer themselves
                    // need the cause for their own error.
                    versionListDamaged_ = true;
                }
            } else {
                engine::Log::Warn("bundles: version list {}", RequestErrorText(*request));
                versionListDamaged_ = request->Error() == engine::HttpError::TooLarge;
            }
        }
        if (!assetBundleVersion) {
            RaiseError(sceneId,
                       versionListDamaged_ ? FailureCause::Damaged : FailureCause::Unreachable,
                       std::string(Config::ASSET_BUNDLE_ANDROID_VERSION_FILE_NAME));
            co_return;
        }
    }
    // Has to follow the block above: without the server's list the version reads as 0 and would
    // look like a change.
    ClearIfChanged(sceneId);
    if (!cache_->IsCached(sceneId, GetAssetBundleVersion(sceneId))) {
        if (double wait = RemainingRetryWait(); wait > 0.0) {
            co_await engine::WaitRealtime(wait);
        }
    }
    auto request = cache_->Request(sceneId, GetAssetBundleVersion(sceneId), BundleUrl(sceneId));
    // Polled frame by frame instead of awaited, so that progress can be sent along the way. A
    // request that is done at once sends none.
    while (!request->IsDone()) {
        RaiseProgress(sceneId, request->Progress());
        co_await engine::NextFrame();
    }
    if (!request->Ok()) {
        engine::Log::Warn("bundles: \"{}\" {}", sceneId, request->ErrorMessage());
        RaiseBundleError(sceneId, *request);
        co_return;
    }
    if (!request->FromCache()) {
        NoteSuccess();
    }
    std::shared_ptr<engine::AssetBundle> bundle = request->Bundle();
    ContentManager* content = GameManager::ContentManager.Get();
    AssetManager* assets = GameManager::AssetManager.Get();
    // With versions at 3 the keys for 0, 1 and 2 are tried; a count of 0 skips the layouts.
    for (int32_t v = 0; v < versions; ++v) {
        const std::string key = ContentManager::LayersKey(sceneId, v);
        std::optional<std::string> text = LoadTextAsset(*bundle, key);
        if (!text) {
            engine::Log::Warn("bundles: \"{}\" has no layout \"{}\"", sceneId, key);
            continue;
        }
        Layers layout;
        std::string error;
        if (!ReadRecord(*text, layout, &error)) {
            // A broken layout would build a broken scene: report the bundle as failed,
            // and drop the cached copy so that the next try fetches it again.
            engine::Log::Warn("bundles: layout \"{}\" does not parse: {}", key, error);
            bundle->Unload();
            cache_->ClearAll(sceneId);
            RaiseError(sceneId, FailureCause::Damaged,
                       sceneId + std::string(engine::BundleCache::kExtension));
            co_return;
        }
        if (content != nullptr) {
            content->AddLayers(key, std::move(layout.layers));
        } else {
            engine::Log::Debug("bundles: no content manager for layout \"{}\"", key);
        }
    }
    // A puzzle location's pieces come as a template beside its layout.
    const std::string templateName = sceneId + std::string(PUZZLE_TEMPLATE_SUFFIX);
    if (std::optional<std::string> text = LoadTextAsset(*bundle, templateName)) {
        if (content != nullptr) {
            content->AddBundleText(sceneId, templateName, std::move(*text));
        } else {
            engine::Log::Debug("bundles: no content manager for \"{}\"", templateName);
        }
    }
    // LoadAtlas also fails when there is no table, so asking first keeps a bundle without an
    // atlas, which only warns, apart from one whose atlas is broken, which is an error.
    if (bundle->Contains(sceneId + ".atlas.json")) {
        std::string error;
        auto atlas = LoadAtlas(*bundle, sceneId, &error);
        if (atlas == nullptr) {
            engine::Log::Warn("bundles: atlas of \"{}\" unreadable: {}", sceneId, error);
            bundle->Unload();
            cache_->ClearAll(sceneId);
            RaiseError(sceneId, FailureCause::Damaged,
                       sceneId + std::string(engine::BundleCache::kExtension));
            co_return;
        }
        if (assets != nullptr) {
            assets->AddSpriteAtlas(sceneId, atlas);
        } else {
            engine::Log::Debug("bundles: no asset manager for atlas \"{}\"", sceneId);
        }
    } else {
        engine::Log::Warn("bundles: \"{}\" has no atlas", sceneId);
    }
    // Nothing handed over above still needs the bundle: layouts and texts are values of their own,
    // and the page bytes were moved into the atlas. Flying-object and person bundles stay open
    // instead, because their assets are read on request.
    bundle->Unload();
    RaiseCompleted(sceneId, sceneIndex);
}

// Flying objects.

void AssetBundleManager::LoadFlyingObjectsAssetBundle(bool checkCache, bool dispatchStandardEvents,
                                                      bool dispatchProgress) {
    // The old bundle goes first, so GetFlyingObject and GetFlyingObjectsAtlas return nothing until
    // the new one has arrived, and stay empty if the load fails.
    UnloadFlyingObjectsAssetBundle();
    StartRoutine(GetFlyingObjectsBundle(checkCache, dispatchStandardEvents, dispatchProgress));
}

void AssetBundleManager::UnloadFlyingObjectsAssetBundle() {
    if (flyingObjectsAssetBundle != nullptr) {
        flyingObjectsAssetBundle->Unload();
        flyingObjectsAssetBundle.reset();
    }
}

// Assets carry a prefix: the id "7" is looked up as "FO_7", then as "FO_7.json".
std::optional<std::string> AssetBundleManager::GetFlyingObject(
    const std::string& flyingObjectId) const {
    if (flyingObjectsAssetBundle == nullptr) {
        return std::nullopt;
    }
    return LoadTextAsset(*flyingObjectsAssetBundle, "FO_" + flyingObjectId);
}

// The result is not kept here: each call goes through LoadAtlas and its page checks again, so a
// caller should hold on to the atlas.
std::shared_ptr<engine::SpriteAtlas> AssetBundleManager::GetFlyingObjectsAtlas() const {
    if (flyingObjectsAssetBundle == nullptr) {
        return nullptr;
    }
    std::string error;
    auto atlas =
        LoadAtlas(*flyingObjectsAssetBundle, std::string(FlyingObjectAssetBundleName), &error);
    if (atlas == nullptr) {
        engine::Log::Warn("bundles: flying-object sprites: {}", error);
    }
    return atlas;
}

// Leaves the loaded bundle open in flyingObjectsAssetBundle. With dispatchStandardEvents it
// reports through the same progress, completed and error events as a scene; without it the outcome
// goes out as FLYING_OBJECTS_LOADED or FLYING_OBJECTS_NOT_LOADED, and progress only if
// dispatchProgress asks for it. The version is 0 until a scene load has brought the server's list.
engine::Routine AssetBundleManager::GetFlyingObjectsBundle(bool checkCache,
                                                           bool dispatchStandardEvents,
                                                           bool dispatchProgress) {
    co_await engine::Until([this] { return cache_->IsReady(); });
    const std::string name(FlyingObjectAssetBundleName);
    if (checkCache) {
        // Without a list from an earlier run there is no old version to compare with, so the
        // cached copies are dropped unseen.
        if (!cachedAssetBundleVersion) {
            cache_->ClearAll(name);
        } else {
            ClearIfChanged(name);
        }
    }
    if (!cache_->IsCached(name, GetAssetBundleVersion(name))) {
        if (double wait = RemainingRetryWait(); wait > 0.0) {
            co_await engine::WaitRealtime(wait);
        }
    }
    auto request = cache_->Request(name, GetAssetBundleVersion(name), BundleUrl(name));
    while (!request->IsDone()) {
        if (dispatchStandardEvents || dispatchProgress) {
            RaiseProgress(name, request->Progress());
        }
        co_await engine::NextFrame();
    }
    EventManager* events = GameManager::EventManager.Get();
    if (!request->Ok()) {
        engine::Log::Warn("bundles: \"{}\" {}", name, request->ErrorMessage());
        if (dispatchStandardEvents) {
            RaiseBundleError(name, *request);
        } else {
            // RaiseBundleError counts the failure itself; this branch bypasses it and has to count
            // on its own, or the next download would not wait.
            NoteFailure();
            if (events != nullptr) {
                events->Dispatch(EventManager::FLYING_OBJECTS_NOT_LOADED);
            }
        }
        co_return;
    }
    if (!request->FromCache()) {
        NoteSuccess();
    }
    // Set before the event, so that a handler can read from the bundle at once.
    flyingObjectsAssetBundle = request->Bundle();
    if (dispatchStandardEvents) {
        RaiseCompleted(name, Config::GAME_SCENE_ID);
    } else if (events != nullptr) {
        events->Dispatch(EventManager::FLYING_OBJECTS_LOADED);
    }
}

// Library persons.

void AssetBundleManager::LoadPersonAssetBundle(const std::string& personId, bool checkCache) {
    // One person at a time: while a bundle is open or on its way, the call is ignored and no event
    // follows, so UnloadPersonAssetBundle has to come before a change of person. The flag covers
    // the time of the download, when the pointer is still null, and keeps two quick calls from
    // starting two.
    if (libraryPersonAssetBundle != nullptr || personLoading_) {
        return;
    }
    personLoading_ = true;
    StartRoutine(GetPersonBundle(std::string(LIBRARY_BUNDLE_PREFIX) + personId, checkCache));
}

void AssetBundleManager::UnloadPersonAssetBundle() {
    if (libraryPersonAssetBundle != nullptr) {
        libraryPersonAssetBundle->Unload();
        libraryPersonAssetBundle.reset();
    }
}

std::optional<std::string> AssetBundleManager::GetLibraryText(const std::string& assetId) const {
    if (libraryPersonAssetBundle == nullptr) {
        return std::nullopt;
    }
    return LoadTextAsset(*libraryPersonAssetBundle, assetId);
}

// LoadAtlas gets no error string here, so a null result does not tell a missing atlas from a
// broken one.
std::shared_ptr<engine::SpriteAtlas> AssetBundleManager::GetLibraryAtlas(
    const std::string& assetId) const {
    if (libraryPersonAssetBundle == nullptr) {
        return nullptr;
    }
    return LoadAtlas(*libraryPersonAssetBundle, assetId);
}

// Takes the version from the server's list, which should already be there. The outcome is reported
// through the LIBRARY_PERSON events alone: a failed download adds to the streak but raises no
// general download error.
engine::Routine AssetBundleManager::GetPersonBundle(std::string bundleName, bool checkCache) {
    co_await engine::Until([this] { return cache_->IsReady(); });
    EventManager* events = GameManager::EventManager.Get();
    if (!engine::NameValidator::IsSafeName(bundleName)) {
        // Cleared on each way out of the routine; left set, it would make LoadPersonAssetBundle
        // ignore later calls.
        personLoading_ = false;
        engine::Log::Warn("bundles: refused bundle name \"{}\"", bundleName);
        if (events != nullptr) {
            events->Dispatch(EventManager::LIBRARY_PERSON_NOT_LOADED);
        }
        co_return;
    }
    if (checkCache) {
        ClearIfChanged(bundleName);
    }
    if (!cache_->IsCached(bundleName, GetAssetBundleVersion(bundleName))) {
        if (double wait = RemainingRetryWait(); wait > 0.0) {
            co_await engine::WaitRealtime(wait);
        }
    }
    auto request =
        cache_->Request(bundleName, GetAssetBundleVersion(bundleName), BundleUrl(bundleName));
    co_await request;
    personLoading_ = false;
    // Asked for again, because the event manager may have gone or changed during the waits.
    events = GameManager::EventManager.Get();
    if (!request->Ok()) {
        NoteFailure();
        engine::Log::Warn("bundles: \"{}\" {}", bundleName, request->ErrorMessage());
        if (events != nullptr) {
            events->Dispatch(EventManager::LIBRARY_PERSON_NOT_LOADED);
        }
        co_return;
    }
    if (!request->FromCache()) {
        NoteSuccess();
    }
    libraryPersonAssetBundle = request->Bundle();
    if (events != nullptr) {
        events->Dispatch(EventManager::LIBRARY_PERSON_LOADED);
    }
}

}  // namespace game

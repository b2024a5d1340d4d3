#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/content/records/BundleVersionRecords.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine {
class AssetBundle;
class BundleCache;
class BundleRequest;
class Http;
class HttpRequest;
class SpriteAtlas;
class Texture;
}  // namespace engine

namespace game {

class MapDatabase;

// The one downloader of content bundles. Fetches the two version files, keeps
// local copies of them to compare with on the next run, and asks the bundle
// cache for bundles so that one is transferred again only when its version
// changes. Every download is a routine stepped once a frame; results arrive as
// typed events on the event bus.
class AssetBundleManager final : public engine::Component {
public:
    static constexpr std::string_view ContentDataFileName = "ContentData.json";
    static constexpr std::string_view ContentFileName = "content";
    static constexpr std::string_view VersionFileName = "Versions.json";
    static constexpr std::string_view ContentVersionFileName = "ContentVersion.json";
    static constexpr std::string_view FlyingObjectAssetBundleName = "flyingobjects";
    static constexpr std::string_view CONTENT_MAP_ID = "Map_0";
    static constexpr std::string_view BUILT_IN_CONTENT = "Map_0_Orvo";
    static constexpr std::string_view LIBRARY_BUNDLE_PREFIX = "library_";
    // "<location id>_template": the pieces of a puzzle location's bundle.
    static constexpr std::string_view PUZZLE_TEMPLATE_SUFFIX = "_template";
    // A version list naming more map bundles than this is refused as damaged.
    static constexpr int32_t MAX_MAP_BUNDLES = 1000;
    // After a failed request the next one waits, doubling per failure in a row
    // from the first delay up to the cap; a success ends the run of failures.
    static constexpr double RETRY_FIRST_DELAY = 1.0;
    static constexpr double RETRY_MAX_DELAY = 32.0;

    // Where the local copies and the bundle cache live; set before the
    // service wakes (the app passes its data folder).
    static void SetDataFolder(std::filesystem::path folder);
    static const std::filesystem::path& DataFolder();

    // Take the content database from the built-in assets instead of the server.
    bool useContentFromDisc = false;
    std::optional<AssetBundleVersion> assetBundleVersion;
    std::optional<AssetBundleVersion> cachedAssetBundleVersion;
    std::optional<ContentData> contentData;
    std::optional<ContentData> cachedContentData;
    std::shared_ptr<engine::AssetBundle> flyingObjectsAssetBundle;
    std::shared_ptr<engine::AssetBundle> libraryPersonAssetBundle;

    AssetBundleManager();
    ~AssetBundleManager() override;

    // Uses backends stepped by someone else instead of the service's own.
    void UseBackends(engine::Http* http, engine::BundleCache* cache);
    engine::Http* GetHttp() const { return http_; }
    engine::BundleCache* GetBundleCache() const { return cache_; }

    void GetContent();
    void Get(const std::string& sceneId, int32_t versions, int32_t sceneIndex);
    // -1 before the list is fetched.
    int32_t GetMaxUpgrades() const;
    // 0 when the list is missing or has no such record.
    int32_t GetAssetBundleVersion(const std::string& name) const;
    static std::string GetRuntimePlatform() { return "Android"; }

    void LoadFlyingObjectsAssetBundle(bool checkCache, bool dispatchStandardEvents,
                                      bool dispatchProgress);
    void UnloadFlyingObjectsAssetBundle();
    bool IsFlyingObjectsAssetBundleLoaded() const { return flyingObjectsAssetBundle != nullptr; }
    // The template text "FO_{id}", or nothing.
    std::optional<std::string> GetFlyingObject(const std::string& flyingObjectId) const;
    // The sprites of the loaded flying-objects bundle; they outlive its unload.
    std::shared_ptr<engine::SpriteAtlas> GetFlyingObjectsAtlas() const;

    void LoadPersonAssetBundle(const std::string& personId, bool checkCache);
    void UnloadPersonAssetBundle();
    bool IsLibraryPersonAssetBundleLoaded() const { return libraryPersonAssetBundle != nullptr; }
    std::optional<std::string> GetLibraryText(const std::string& assetId) const;
    std::shared_ptr<engine::SpriteAtlas> GetLibraryAtlas(const std::string& assetId) const;

    // The two version files, refused (false with the reason) when a number in
    // them is out of range or not a whole number, rather than read as 0.
    static bool ReadVersionList(std::string_view text, AssetBundleVersion& out,
                                std::string* error = nullptr);
    static bool ReadContentData(std::string_view text, ContentData& out,
                                std::string* error = nullptr);

    // Why a request failed, so the loader can say what is wrong.
    enum class FailureCause {
        Unreachable,  // no answer, or an error status: the link or the server
        Damaged,      // the server's file is not sound (named by LastFailureFile)
        NoRoom,       // the device has no room left to keep it
    };
    FailureCause LastFailureCause() const { return lastCause_; }
    // The server file at fault when the cause is Damaged.
    const std::string& LastFailureFile() const { return lastFailureFile_; }

    // Failed requests in a row, and how long the next request to the server waits.
    int32_t ConsecutiveFailures() const { return failureStreak_; }
    double RetryDelay() const;
    double RemainingRetryWait() const;

    // Server addresses.
    static std::string VersionListUrl();
    static std::string ContentVersionUrl();
    static std::string BundleUrl(const std::string& bundleName);

    // Text asset `name` of a bundle (also stored as "{name}.json").
    static std::optional<std::string> LoadTextAsset(const engine::AssetBundle& bundle,
                                                    const std::string& name);
    // Atlas `name`: its frame table "{name}.atlas.json" and the pages it lists.
    // Each page must be a whole picture now (engine/io/PictureCheck.h) and is
    // decoded when first drawn; one that fails then is handed to OnUnreadablePage.
    static std::shared_ptr<engine::SpriteAtlas> LoadAtlas(const engine::AssetBundle& bundle,
                                                          const std::string& name,
                                                          std::string* error = nullptr);
    // A downloaded page that did not decode when first drawn: it is shown as a
    // grey check instead, and its bundle leaves the cache so that the next load
    // fetches it again. Set as the engine's handler at start-up (game::Boot).
    static void OnUnreadablePage(const engine::Texture& page, const std::string& why);

    // The content bundle, loaded for the rest of the run once it arrived.
    const std::shared_ptr<engine::AssetBundle>& ContentBundle() const { return contentBundle_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine GetAssetBundleContent(std::string mapId);
    engine::Routine GetAssetBundle(std::string sceneId, int32_t versions, int32_t sceneIndex);
    engine::Routine GetFlyingObjectsBundle(bool checkCache, bool dispatchStandardEvents,
                                           bool dispatchProgress);
    engine::Routine GetPersonBundle(std::string bundleName, bool checkCache);

    void ReadLocalCopies();
    void LoadContentFromDisc();
    void ClearIfChanged(const std::string& bundleName);
    void RaiseError(const std::string& id, FailureCause cause = FailureCause::Unreachable,
                    std::string file = {});
    // The cause of a failed bundle request, and the file named for it.
    void RaiseBundleError(const std::string& id, const engine::BundleRequest& request);
    void RaiseProgress(const std::string& id, float progress);
    void RaiseCompleted(const std::string& id, int32_t sceneIndex);
    void RaiseContent(const std::shared_ptr<MapDatabase>& content);
    void NoteFailure();
    void NoteSuccess();

    std::unique_ptr<engine::Http> ownedHttp_;
    std::unique_ptr<engine::BundleCache> ownedCache_;
    engine::Http* http_ = nullptr;
    engine::BundleCache* cache_ = nullptr;
    // Shared by routines that need the list at the same time.
    std::shared_ptr<engine::HttpRequest> versionListRequest_;
    bool personLoading_ = false;
    std::shared_ptr<engine::AssetBundle> contentBundle_;
    // Scene bundles whose stale cached copies were dropped in this run: the copy
    // fetched since is the current one and must not be dropped again.
    std::set<std::string> clearedThisRun_;
    int32_t failureStreak_ = 0;
    double lastFailureAt_ = 0.0;
    FailureCause lastCause_ = FailureCause::Unreachable;
    // The last answer for the version list was there but unsound.
    bool versionListDamaged_ = false;
    std::string lastFailureFile_;
};

}  // namespace game

#pragma once

#include "engine/io/BundleRequest.h"
#include "engine/io/HttpRequest.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Http;

// Downloaded bundles, one file per name and version:
// <data>/bundles/<name>_<version>.bundle. A bundle is fetched again only
// when its version changes; a download is cached only when complete and a
// sound zip within the size limits of AssetBundle. Names come from the network
// and are checked before use. A download cut off part way is kept in memory
// and the next request for the same bundle asks only for the rest (a range
// request) where the server allows it, so a slow link gets there in steps.
class BundleCache {
public:
    static constexpr std::string_view kFolderName = "bundles";
    static constexpr std::string_view kExtension = ".bundle";
    // Largest bundle download taken when the options set no limit: no sound
    // bundle is larger than what AssetBundle opens.
    static constexpr std::uint64_t kMaxBundleBytes = 256ull << 20;

    BundleCache(const std::filesystem::path& dataFolder, Http& http);

    // The cache folder exists (created at start; a failure is logged).
    bool IsReady() const { return ready_; }
    const std::filesystem::path& Folder() const { return folder_; }

    std::shared_ptr<BundleRequest> Request(std::string_view name, std::int32_t version,
                                           std::string url);
    bool IsCached(std::string_view name, std::int32_t version) const;
    // Deletes every cached version of `name`; returns how many files went.
    int ClearAll(std::string_view name);

    // Once a frame: serves cache hits, passes download progress on.
    void Step();
    size_t PendingCount() const { return pending_.size(); }

    // Options of the downloads (timeouts); the range headers are added per request.
    void SetDownloadOptions(HttpOptions options) { options_ = std::move(options); }
    // Bytes of `name` at `version` kept from a cut-off download, 0 when none.
    std::uint64_t PartialBytes(std::string_view name, std::int32_t version) const;

    // Nothing for a name that fails NameValidator or a negative version.
    std::optional<std::filesystem::path> FileOf(std::string_view name, std::int32_t version) const;

private:
    struct Partial {
        std::string key;
        std::string url;
        // ETag or Last-Modified of the answer the bytes came from, for If-Range.
        std::string validator;
        Bytes bytes;
    };

    void OnDownloaded(const std::shared_ptr<BundleRequest>& request, const HttpRequest& download);
    void StartDownload(const std::shared_ptr<BundleRequest>& request);
    // Keeps what a failed download received, or forgets it; the body it joins.
    void KeepPartial(const BundleRequest& request, const HttpRequest& download);
    Partial* FindPartial(const std::string& key);
    void DropPartial(const std::string& key);

    std::filesystem::path folder_;
    Http& http_;
    bool ready_ = false;
    HttpOptions options_;
    std::vector<std::shared_ptr<BundleRequest>> pending_;
    // A few at most: one per bundle being fetched.
    std::vector<Partial> partials_;
};

}  // namespace engine

#pragma once

#include "engine/io/BundleRequest.h"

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
// sound zip. Names come from the network and are checked before use.
class BundleCache {
public:
    static constexpr std::string_view kFolderName = "bundles";
    static constexpr std::string_view kExtension = ".bundle";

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

    // Nothing for a name that fails NameValidator or a negative version.
    std::optional<std::filesystem::path> FileOf(std::string_view name, std::int32_t version) const;

private:
    void OnDownloaded(const std::shared_ptr<BundleRequest>& request, const HttpRequest& download);

    std::filesystem::path folder_;
    Http& http_;
    bool ready_ = false;
    std::vector<std::shared_ptr<BundleRequest>> pending_;
};

}  // namespace engine

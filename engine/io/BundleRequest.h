#pragma once

#include "engine/core/AsyncOperation.h"
#include "engine/io/HttpRequest.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AssetBundle;

// A bundle asked of BundleCache: served from the cache or downloaded first.
class BundleRequest final : public AsyncOperation {
public:
    BundleRequest(std::string name, std::int32_t version, std::string url)
        : name_(std::move(name)), version_(version), url_(std::move(url)) {}

    const std::string& Name() const { return name_; }
    std::int32_t Version() const { return version_; }
    const std::string& Url() const { return url_; }

    bool Ok() const { return IsDone() && bundle_ != nullptr; }
    // The opened bundle once Ok().
    const std::shared_ptr<AssetBundle>& Bundle() const { return bundle_; }
    bool FromCache() const { return fromCache_; }
    // How the download failed (HttpError::None when the failure was local).
    HttpError DownloadError() const { return downloadError_; }
    int StatusCode() const { return status_; }
    const std::string& ErrorMessage() const { return error_; }
    // The bundle arrived but is not a sound one (or larger than any sound one):
    // the server's file is at fault, not the link.
    bool IsDamaged() const { return damaged_; }
    // It could not be kept because the device has no room left.
    bool IsNoRoom() const { return noRoom_; }

    void Cancel();

private:
    friend class BundleCache;

    void Fail(HttpError downloadError, std::string message);
    void Succeed(std::shared_ptr<AssetBundle> bundle, bool fromCache);

    std::string name_;
    std::int32_t version_;
    std::string url_;
    std::shared_ptr<AssetBundle> bundle_;
    bool fromCache_ = false;
    HttpError downloadError_ = HttpError::None;
    int status_ = 0;
    std::string error_;
    bool damaged_ = false;
    bool noRoom_ = false;
    std::shared_ptr<HttpRequest> download_;
    // Bytes kept from an earlier, cut-off download that this one continues.
    std::uint64_t resumedFrom_ = 0;
};

}  // namespace engine

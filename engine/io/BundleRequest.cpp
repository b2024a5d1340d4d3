/*
 * Settles a bundle request a single time: whichever of cancel, failure or success comes first
 * stores its result, drops the download and finishes the operation.
 */
#include "engine/io/BundleRequest.h"

#include "engine/io/AssetBundle.h"

namespace engine {

void BundleRequest::Cancel() {
    if (IsDone()) {
        return;
    }
    if (download_) {
        download_->Cancel();
    }
    Fail(HttpError::Cancelled, "cancelled");
}

void BundleRequest::Fail(HttpError downloadError, std::string message) {
    if (IsDone()) {
        return;
    }
    downloadError_ = downloadError;
    error_ = std::move(message);
    download_.reset();
    Finish();
}

void BundleRequest::Succeed(std::shared_ptr<AssetBundle> bundle, bool fromCache) {
    if (IsDone()) {
        return;
    }
    bundle_ = std::move(bundle);
    fromCache_ = fromCache;
    download_.reset();
    // The result is stored before Finish, so whoever it notifies can read it.
    Finish();
}

}  // namespace engine

#include "engine/io/BundleCache.h"

#include "engine/core/Log.h"
#include "engine/io/AssetBundle.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Http.h"
#include "engine/io/NameValidator.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

namespace engine {

namespace {

bool AllDigits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "<name>_<digits>.bundle", optionally followed by a temporary-file suffix.
bool IsFileOfBundle(std::string_view file, std::string_view name, bool* isTemp) {
    if (file.size() <= name.size() + 1 || file.substr(0, name.size()) != name ||
        file[name.size()] != '_') {
        return false;
    }
    std::string_view rest = file.substr(name.size() + 1);
    size_t ext = rest.find(BundleCache::kExtension);
    if (ext == std::string_view::npos || !AllDigits(rest.substr(0, ext))) {
        return false;
    }
    std::string_view tail = rest.substr(ext + BundleCache::kExtension.size());
    *isTemp = !tail.empty();
    return tail.empty() ||
           tail.substr(0, AtomicFile::kTempMarker.size()) == AtomicFile::kTempMarker;
}

}  // namespace

BundleCache::BundleCache(const std::filesystem::path& dataFolder, Http& http)
    : folder_(dataFolder / std::string(kFolderName)), http_(http) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    ready_ = !ec && std::filesystem::is_directory(folder_, ec);
    if (!ready_) {
        Log::Error("bundle cache: cannot create {}: {}", folder_.string(), ec.message());
        return;
    }
    // Temporary files left by a crash during a download are never complete.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        std::string file = entry.path().filename().string();
        if (file.find(AtomicFile::kTempMarker) != std::string::npos) {
            FileUtil::Remove(entry.path());
        }
    }
}

std::optional<std::filesystem::path> BundleCache::FileOf(std::string_view name,
                                                         std::int32_t version) const {
    if (!NameValidator::IsSafeName(name) || version < 0) {
        return std::nullopt;
    }
    return folder_ / fmt::format("{}_{}{}", name, version, kExtension);
}

bool BundleCache::IsCached(std::string_view name, std::int32_t version) const {
    auto file = FileOf(name, version);
    return file && FileUtil::Exists(*file);
}

int BundleCache::ClearAll(std::string_view name) {
    if (!NameValidator::IsSafeName(name)) {
        Log::Warn("bundle cache: refused to clear unsafe name \"{}\"", name);
        return 0;
    }
    int removed = 0;
    std::error_code ec;
    std::vector<std::filesystem::path> doomed;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        bool isTemp = false;
        if (IsFileOfBundle(entry.path().filename().string(), name, &isTemp)) {
            doomed.push_back(entry.path());
        }
    }
    for (const auto& path : doomed) {
        if (IoResult r = FileUtil::Remove(path); r) {
            ++removed;
        } else {
            Log::Error("bundle cache: {}", r.error);
        }
    }
    return removed;
}

std::shared_ptr<BundleRequest> BundleCache::Request(std::string_view name, std::int32_t version,
                                                    std::string url) {
    auto request = std::make_shared<BundleRequest>(std::string(name), version, std::move(url));
    pending_.push_back(request);
    return request;
}

void BundleCache::Step() {
    // Copy: listeners may add requests; those start next frame.
    auto batch = pending_;
    for (const auto& request : batch) {
        if (request->IsDone()) {
            continue;
        }
        if (request->download_) {
            const HttpRequest& download = *request->download_;
            if (download.IsDone()) {
                OnDownloaded(request, download);
            } else {
                request->SetProgress(download.Progress() * 0.99f);
            }
            continue;
        }
        auto file = FileOf(request->Name(), request->Version());
        if (!file) {
            Log::Warn("bundle cache: refused bundle \"{}\" version {}", request->Name(),
                      request->Version());
            request->Fail(HttpError::None, "unsafe bundle name or version");
            continue;
        }
        if (!ready_) {
            request->Fail(HttpError::None, "bundle cache is not ready");
            continue;
        }
        if (FileUtil::Exists(*file)) {
            std::string error;
            if (auto bundle = AssetBundle::Open(*file, &error, request->Name())) {
                request->Succeed(std::move(bundle), true);
                continue;
            }
            Log::Warn("bundle cache: dropping unreadable {}: {}", file->string(), error);
            FileUtil::Remove(*file);
        }
        request->download_ = http_.Get(request->Url());
    }
    std::erase_if(pending_, [](const auto& r) { return r->IsDone(); });
}

void BundleCache::OnDownloaded(const std::shared_ptr<BundleRequest>& request,
                               const HttpRequest& download) {
    request->status_ = download.StatusCode();
    if (!download.Ok()) {
        request->Fail(download.Error(),
                      fmt::format("download of {} failed: {} ({})", request->Url(),
                                  HttpErrorName(download.Error()), download.ErrorMessage()));
        return;
    }
    std::string error;
    if (!AssetBundle::IsValidArchive(download.Body(), &error)) {
        Log::Warn("bundle cache: {} version {} from {} is damaged: {}", request->Name(),
                  request->Version(), request->Url(), error);
        request->Fail(HttpError::None, "downloaded bundle is damaged: " + error);
        return;
    }
    auto file = FileOf(request->Name(), request->Version());
    IoResult written = AtomicFile::Write(*file, download.Body());
    if (!written) {
        request->Fail(HttpError::WriteFailed, written.error);
        return;
    }
    auto bundle = AssetBundle::Open(*file, &error, request->Name());
    if (!bundle) {
        FileUtil::Remove(*file);
        request->Fail(HttpError::None, error);
        return;
    }
    request->Succeed(std::move(bundle), false);
}

}  // namespace engine

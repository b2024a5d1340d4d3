/*
 * Serves bundles from a folder on disk and downloads those that are not there. Request only
 * queues; Step, run each frame, opens a cached file or starts a download, and on later frames
 * passes progress on until the transfer ends. A finished body is checked in memory, written
 * through AtomicFile and opened again from disk before the request succeeds. A transfer cut off
 * part way leaves its bytes in partials_, which StartDownload turns into a range request and
 * OnDownloaded joins with the answer. Names and versions pass through FileOf before they become a
 * path.
 */
#include "engine/io/BundleCache.h"

#include "engine/core/Log.h"
#include "engine/io/AssetBundle.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Http.h"
#include "engine/io/NameValidator.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <cctype>
#include <system_error>

namespace engine {

namespace {

// False for an empty string, so a file name with nothing between '_' and the extension belongs to
// no bundle.
bool AllDigits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "<name>_<digits>.bundle", optionally followed by a temporary-file suffix.
bool IsFileOfBundle(std::string_view file, std::string_view name, bool* isTemp) {
    // The name must be followed by '_' and then digits alone. For "ui", "ui_3.bundle" matches, but
    // "ui_hud_3.bundle" leaves "hud_3" before the extension and is kept out, so clearing one
    // bundle spares another whose name begins the same way.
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

// Same stem as the file name in FileOf. ClearAll relies on this shape to find the partials of a
// name by prefix and digits.
std::string KeyOf(std::string_view name, std::int32_t version) {
    return fmt::format("{}_{}", name, version);
}

bool IsHttpUrl(const std::string& url) {
    auto starts = [&](std::string_view prefix) {
        // The size test comes first because std::equal reads as many characters of the URL as the
        // prefix has. Only the URL side is lowered, so prefixes must be given in lower case.
        return url.size() >= prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), url.begin(), [](char a, char b) {
                   return a == std::tolower(static_cast<unsigned char>(b));
               });
    };
    return starts("http://") || starts("https://");
}

// The first byte of a "Content-Range: bytes START-END/TOTAL" answer, or -1.
std::int64_t RangeStart(const std::string& contentRange) {
    std::string_view v(contentRange);
    constexpr std::string_view kUnit = "bytes ";
    if (v.substr(0, kUnit.size()) != kUnit) {
        return -1;
    }
    v.remove_prefix(kUnit.size());
    std::int64_t start = 0;
    size_t digits = 0;
    while (digits < v.size() && v[digits] >= '0' && v[digits] <= '9' && digits < 18) {
        start = start * 10 + (v[digits] - '0');
        ++digits;
    }
    return digits > 0 && digits < v.size() && v[digits] == '-' ? start : -1;
}

// Bounds the memory held by cut-off downloads, since each entry can be nearly as large as a whole
// bundle.
constexpr size_t kMaxPartials = 4;

}  // namespace

BundleCache::BundleCache(const std::filesystem::path& dataFolder, Http& http)
    : folder_(dataFolder / std::string(kFolderName)), http_(http) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // create_directories returns false for a folder that already exists, so success is judged by
    // the error code and by what is really there.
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
    // Names come from outside, so this check stands between them and the file system. "ui" at
    // version 3 gives "ui_3.bundle" in the cache folder.
    if (!NameValidator::IsSafeName(name) || version < 0) {
        return std::nullopt;
    }
    return folder_ / fmt::format("{}_{}{}", name, version, kExtension);
}

bool BundleCache::IsCached(std::string_view name, std::int32_t version) const {
    auto file = FileOf(name, version);
    // Looks only for the file. Whether it can be opened is found out in Step, which may still drop
    // it and download again.
    return file && FileUtil::Exists(*file);
}

std::uint64_t BundleCache::PartialBytes(std::string_view name, std::int32_t version) const {
    // The URL is not compared here, so bytes kept from another address count too, although
    // StartDownload will not resume from them.
    std::string key = KeyOf(name, version);
    for (const Partial& p : partials_) {
        if (p.key == key) {
            return p.bytes.size();
        }
    }
    return 0;
}

void BundleCache::DropPartial(const std::string& key) {
    std::erase_if(partials_, [&](const Partial& p) { return p.key == key; });
}

// The pointer goes into partials_: adding or dropping an entry can make it invalid, so look it up
// again after either.
BundleCache::Partial* BundleCache::FindPartial(const std::string& key) {
    for (Partial& p : partials_) {
        if (p.key == key) {
            return &p;
        }
    }
    return nullptr;
}

int BundleCache::ClearAll(std::string_view name) {
    if (!NameValidator::IsSafeName(name)) {
        Log::Warn("bundle cache: refused to clear unsafe name \"{}\"", name);
        return 0;
    }
    std::string prefix = std::string(name) + "_";
    // Kept bytes go as well; otherwise the next request would continue a download from before the
    // clearing.
    std::erase_if(partials_, [&](const Partial& p) {
        return p.key.size() > prefix.size() && p.key.compare(0, prefix.size(), prefix) == 0 &&
               AllDigits(std::string_view(p.key).substr(prefix.size()));
    });
    int removed = 0;
    std::error_code ec;
    // Paths are gathered first so that the folder does not change while it is being iterated.
    // Temporary files of the bundle are included and count in the result.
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
    // Nothing is checked or started here: a bad name fails in Step like other errors, so the
    // caller always gets a request to watch. Two requests for the same bundle are queued
    // separately.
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
        // Set once StartDownload has run, so a request passes the name and cache checks below only
        // before its download begins.
        if (request->download_) {
            const HttpRequest& download = *request->download_;
            if (download.IsDone()) {
                OnDownloaded(request, download);
            } else if (request->resumedFrom_ > 0 && download.ExpectedBytes() > 0) {
                // Counts the kept bytes as done: with 600 kept and 100 of the remaining 400
                // received, progress is 700 / 1000 * 0.99 = 0.693. The factor keeps a finished
                // transfer below 1 until the bundle has been checked and stored.
                double have = static_cast<double>(request->resumedFrom_ + download.BytesReceived());
                double all = static_cast<double>(request->resumedFrom_) +
                             static_cast<double>(download.ExpectedBytes());
                request->SetProgress(static_cast<float>(std::min(have / all, 1.0)) * 0.99f);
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
        // A file that no longer opens is removed and the request goes on to StartDownload in the
        // same pass, so a broken cache entry costs a download and not a failure.
        if (FileUtil::Exists(*file)) {
            std::string error;
            if (auto bundle = AssetBundle::Open(*file, &error, request->Name())) {
                request->Succeed(std::move(bundle), true);
                continue;
            }
            Log::Warn("bundle cache: dropping unreadable {}: {}", file->string(), error);
            FileUtil::Remove(*file);
        }
        StartDownload(request);
    }
    // Works on pending_ and not on the copy, so requests added by listeners during the loop stay
    // queued.
    std::erase_if(pending_, [](const auto& r) { return r->IsDone(); });
}

void BundleCache::StartDownload(const std::shared_ptr<BundleRequest>& request) {
    // A copy, so the range headers of one request do not pile up in the shared options.
    HttpOptions options = options_;
    if (options.maxBodyBytes == 0) {
        // The version list gives no sizes, so a bundle (held in memory to be
        // checked before it is kept) gets a fixed ceiling.
        options.maxBodyBytes = kMaxBundleBytes;
    }
    request->resumedFrom_ = 0;
    Partial* partial = FindPartial(KeyOf(request->Name(), request->Version()));
    // The URL must match too, because bytes from another address may belong to a different file.
    // With 500 bytes kept the header asks for "bytes=500-", which starts at the first missing
    // byte, as offsets count from zero.
    if (partial != nullptr && partial->url == request->Url() && !partial->bytes.empty()) {
        // Only the rest; If-Range makes the server send it whole if it changed since.
        options.headers.push_back(fmt::format("Range: bytes={}-", partial->bytes.size()));
        if (!partial->validator.empty()) {
            options.headers.push_back("If-Range: " + partial->validator);
        }
        // Ranges count bytes as sent: a compressed answer could not be joined.
        options.headers.push_back("Accept-Encoding: identity");
        // Remembered for Step's progress and for KeepPartial and OnDownloaded, which take a 206
        // answer as a continuation only when this is above zero.
        request->resumedFrom_ = partial->bytes.size();
        Log::Info("bundle cache: resuming {} version {} after {} bytes", request->Name(),
                  request->Version(), partial->bytes.size());
    }
    request->download_ = http_.Get(request->Url(), std::move(options));
}

void BundleCache::KeepPartial(const BundleRequest& request, const HttpRequest& download) {
    const std::string key = KeyOf(request.Name(), request.Version());
    const int status = download.StatusCode();
    // Only a transfer cut off part way, over HTTP, in the bytes as sent.
    if (!download.IsNetworkError() || !IsHttpUrl(request.Url()) ||
        !download.ResponseHeader("Content-Encoding").empty() || (status != 200 && status != 206)) {
        // Also forgets bytes kept earlier, so after an answer such as 416 the next request starts
        // from the beginning instead of repeating a range the server refuses.
        DropPartial(key);
        return;
    }
    if (download.Body().empty()) {
        return;  // nothing new: what is kept stays
    }
    std::string validator = download.ResponseHeader("ETag");
    if (validator.rfind("W/", 0) == 0) {
        validator.clear();  // weak tags may not be used for ranges
    }
    // Last-Modified stands in for a missing or weak ETag. If both are absent the validator stays
    // empty, and a later resume is sent without If-Range.
    if (validator.empty()) {
        validator = download.ResponseHeader("Last-Modified");
    }
    Partial* existing = FindPartial(key);
    if (status == 206) {
        // The piece must begin exactly where the kept bytes end. With 500 kept, an answer starting
        // at 500 that breaks off after 200 more leaves 700, and the next request asks from 700.
        bool joins = existing != nullptr && request.resumedFrom_ > 0 &&
                     RangeStart(download.ResponseHeader("Content-Range")) ==
                         static_cast<std::int64_t>(existing->bytes.size());
        if (!joins) {
            DropPartial(key);  // a piece that does not join: start over next time
            return;
        }
        existing->bytes.insert(existing->bytes.end(), download.Body().begin(),
                               download.Body().end());
        // A partial answer may leave the validator out; the earlier one then still describes the
        // bytes.
        if (!validator.empty()) {
            existing->validator = validator;
        }
        return;
    }
    // A 200 answer starts at byte zero, so it replaces what was kept instead of extending it.
    // Dropping first keeps keys unique and frees the entry's own slot before the limit is tested.
    DropPartial(key);
    if (partials_.size() >= kMaxPartials) {
        // New entries go to the back, so the front one was added longest ago.
        partials_.erase(partials_.begin());
    }
    partials_.push_back({key, request.Url(), validator, download.Body()});
}

namespace {

// A write that failed for want of room: the system said so, or the folder has
// less free space than the file needed.
bool IsNoRoom(const IoResult& written, const std::filesystem::path& folder, std::size_t needed) {
    // The result is searched for the system's own wording of the error. EDQUOT matters separately:
    // a user over quota can fail while the volume still shows plenty of free space.
    for (int err : {ENOSPC, EDQUOT}) {
        if (written.error.find(std::strerror(err)) != std::string::npos) {
            return true;
        }
    }
    std::error_code ec;
    std::filesystem::space_info space = std::filesystem::space(folder, ec);
    // If free space cannot be read, the failure is not put down to lack of room.
    return !ec && space.available < needed;
}

}  // namespace

void BundleCache::OnDownloaded(const std::shared_ptr<BundleRequest>& request,
                               const HttpRequest& download) {
    request->status_ = download.StatusCode();
    if (!download.Ok()) {
        // Comes before Fail so that the kept bytes are already in place when the request reports
        // its failure.
        KeepPartial(*request, download);
        request->damaged_ = download.Error() == HttpError::TooLarge;
        request->Fail(download.Error(),
                      fmt::format("download of {} failed: {} ({})", request->Url(),
                                  HttpErrorName(download.Error()), download.ErrorMessage()));
        return;
    }
    // A range answer continues the bytes kept from the cut-off download; any other
    // answer is the whole bundle.
    const std::string key = KeyOf(request->Name(), request->Version());
    // Declared out here because body may point into it until the file is written.
    Bytes joined;
    const Bytes* body = &download.Body();
    if (Partial* partial = FindPartial(key); partial != nullptr && request->resumedFrom_ > 0) {
        // A 200 answer to a resumed request means the server sent everything, so the kept bytes
        // are dropped below and the body is used alone.
        if (download.StatusCode() == 206) {
            if (RangeStart(download.ResponseHeader("Content-Range")) !=
                static_cast<std::int64_t>(partial->bytes.size())) {
                DropPartial(key);
                request->Fail(HttpError::None, "the server resumed at another offset");
                return;
            }
            // The kept bytes are moved out and their entry dropped before the archive check, so a
            // join that turns out damaged is not resumed again; the next request fetches the whole
            // bundle.
            joined = std::move(partial->bytes);
            joined.insert(joined.end(), download.Body().begin(), download.Body().end());
            body = &joined;
        }
        DropPartial(key);
    }
    std::string error;
    // Checked before the write, so a damaged download never reaches the cache folder.
    if (!AssetBundle::IsValidArchive(*body, &error)) {
        Log::Warn("bundle cache: {} version {} from {} is damaged: {}", request->Name(),
                  request->Version(), request->Url(), error);
        request->damaged_ = true;
        request->Fail(HttpError::None, "downloaded bundle is damaged: " + error);
        return;
    }
    // Has a value here because Step refuses a bad name or version before it starts a download.
    auto file = FileOf(request->Name(), request->Version());
    IoResult written = AtomicFile::Write(*file, *body);
    if (!written) {
        request->noRoom_ = IsNoRoom(written, folder_, body->size());
        request->Fail(HttpError::WriteFailed, written.error);
        return;
    }
    auto bundle = AssetBundle::Open(*file, &error, request->Name());
    if (!bundle) {
        // Removed so that IsCached does not report a bundle that cannot be opened.
        FileUtil::Remove(*file);
        request->damaged_ = true;
        request->Fail(HttpError::None, error);
        return;
    }
    // The flag tells a fresh download from a cache hit, for which Step passes true.
    request->Succeed(std::move(bundle), false);
}

}  // namespace engine

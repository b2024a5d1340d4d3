/*
 * Carries HTTP transfers and reads of local files forward as the caller keeps calling Step. Start
 * either queues a refusal or puts the request on the running list, with a curl handle or, for a
 * file address, on the files list as well. Step moves curl on, reads the files, applies the size,
 * stall and speed limits, and finishes the collected requests at its end. Body bytes from both
 * sources pass through ReceiveBody into memory or into a stream that is committed on success.
 * Release takes a request off curl and the lists before its outcome is delivered.
 */
#include "engine/io/Http.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Reachability.h"
#include "engine/io/Url.h"
#include "engine/platform/DynamicLibrary.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace {

// libcurl is opened with the first request, not linked: it brings a few
// dozen libraries with it that a run without requests never needs.
struct CurlApi {
    // decltype does not evaluate its operand, so the pointers get their exact types from curl's
    // header without needing the symbols at link time.
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
};

// The outcome of loading libcurl. Check ok before using api: after a failure some of its pointers
// may still be null.
struct LoadedCurl {
    CurlApi api;
    bool ok = false;
    std::string error;
};

// The static is initialised by the first call and kept, failure included: a library that could not
// be loaded is not tried again while the program runs.
const LoadedCurl& LoadCurl() {
    static const LoadedCurl loaded = [] {
        LoadedCurl out;
        // Static so that it outlives the lambda: the bound pointers are of use only while the
        // library stays loaded.
        static DynamicLibrary library;
        std::string error;
        bool ok = library.Open({"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"}, &error);
        CurlApi& api = out.api;
        // Once a step fails, the && skips the binds after it, so error keeps the message of the
        // first failure.
        ok = ok && library.Bind(api.easy_cleanup, "curl_easy_cleanup", &error);
        ok = ok && library.Bind(api.easy_getinfo, "curl_easy_getinfo", &error);
        ok = ok && library.Bind(api.easy_init, "curl_easy_init", &error);
        ok = ok && library.Bind(api.easy_setopt, "curl_easy_setopt", &error);
        ok = ok && library.Bind(api.easy_strerror, "curl_easy_strerror", &error);
        ok = ok && library.Bind(api.global_init, "curl_global_init", &error);
        ok = ok && library.Bind(api.multi_add_handle, "curl_multi_add_handle", &error);
        ok = ok && library.Bind(api.multi_cleanup, "curl_multi_cleanup", &error);
        ok = ok && library.Bind(api.multi_info_read, "curl_multi_info_read", &error);
        ok = ok && library.Bind(api.multi_init, "curl_multi_init", &error);
        ok = ok && library.Bind(api.multi_perform, "curl_multi_perform", &error);
        ok = ok && library.Bind(api.multi_poll, "curl_multi_poll", &error);
        ok = ok && library.Bind(api.multi_remove_handle, "curl_multi_remove_handle", &error);
        ok = ok && library.Bind(api.slist_append, "curl_slist_append", &error);
        ok = ok && library.Bind(api.slist_free_all, "curl_slist_free_all", &error);
        // curl wants its global setup done before other calls. Sitting in this initialiser, it
        // runs once and ahead of the first handle.
        if (ok && api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            ok = false;
            error = "curl_global_init failed";
        }
        out.ok = ok;
        out.error = ok ? std::string() : "libcurl is not available: " + error;
        if (!ok) {
            Log::Error("http: {}; every request will fail", out.error);
        }
        return out;
    }();
    return loaded;
}

// Only reached once a request has loaded the library.
const CurlApi& Curl() {
    return LoadCurl().api;
}

// Keeps the header lines of the last answer: a new status line (a redirect, a
// 100 Continue) starts the block again.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* lines = static_cast<std::vector<std::string>*>(user);
    size_t n = size * count;
    // curl does not end the line with a zero byte, so the length has to be given.
    std::string line(data, n);
    // After a 302 that leads to a 200, only the lines of the 200 are left. The status line itself
    // is not kept.
    if (line.rfind("HTTP/", 0) == 0) {
        lines->clear();
    } else if (line.find(':') != std::string::npos) {
        // The blank line that ends a block has no colon and is dropped here. Kept lines still
        // carry their line ending.
        lines->push_back(std::move(line));
    }
    // Any other count would make curl abort the transfer.
    return n;
}

bool IsFileUrl(const std::string& url) {
    return url.size() >= 7 &&
           (url.compare(0, 7, "file://") == 0 || url.compare(0, 7, "FILE://") == 0);
}

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        // tolower is undefined for negative values, which a plain char above 127 can be; hence the
        // cast.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// The local path of a file address as curl read it: "file:///p" or
// "file://localhost/p", percent escapes decoded, query and fragment dropped.
// Empty with the reason when it names another host or holds a zero byte.
std::string FilePathOf(const std::string& url, std::string& why) {
    std::string rest = url.substr(7);
    if (size_t end = rest.find_first_of("?#"); end != std::string::npos) {
        rest.resize(end);
    }
    if (StartsWithNoCase(rest, "localhost/") || StartsWithNoCase(rest, "127.0.0.1/")) {
        // Erases up to the slash but not the slash itself, which the check below needs as the
        // start of an absolute path.
        rest.erase(0, rest.find('/'));
    }
    if (rest.empty() || rest[0] != '/') {
        why = "a file address may name no host but localhost";
        return {};
    }
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        // Checks the bounds as well, so a '%' at the end or before something that is not a hex
        // digit is copied as it stands: "/100%" stays "/100%".
        const auto hex = [&](size_t at) {
            return at < rest.size() && std::isxdigit(static_cast<unsigned char>(rest[at]));
        };
        if (rest[i] == '%' && hex(i + 1) && hex(i + 2)) {
            const char digits[3] = {rest[i + 1], rest[i + 2], '\0'};
            const char c = static_cast<char>(std::strtol(digits, nullptr, 16));
            // fopen takes a C string and would stop at the zero byte, opening a shorter path than
            // the one asked for.
            if (c == '\0') {
                why = "a file address with a zero byte";
                return {};
            }
            path += c;
            // Skips the two digits; the loop's own step skips the '%'.
            i += 2;
        } else {
            path += rest[i];
        }
    }
    return path;
}

// Sorts curl's codes by what went wrong: no connection made, time run out, connection broken, body
// cut short, or an address curl cannot use. Others, such as a failed TLS handshake, become
// Network. Aborts caused by ReceiveBody are not told apart here; Step looks at the request's own
// flags first.
HttpError Classify(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
            return HttpError::ConnectFailed;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::Timeout;
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
            return HttpError::Dropped;
        case CURLE_PARTIAL_FILE:
            return HttpError::Truncated;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return HttpError::BadUrl;
        default:
            return HttpError::Network;
    }
}

long ToMs(double seconds) {
    // Written as a negation so that NaN ends up here too, along with zero and negative values.
    if (!(seconds > 0.0)) {
        return 0;  // curl: no limit
    }
    // A tiny limit must not truncate to 0, which would lose the caller's limit: 0.0004 s becomes 1
    // ms, while 1.5 s becomes 1500.
    return std::max(1L, static_cast<long>(seconds * 1000.0));
}

}  // namespace

// Takes body bytes from curl and from the file loop in Step alike. Returning less than n tells
// either one to stop; overLimit_ or sinkError_ then records why, since curl itself would report
// just a write error.
size_t Http::ReceiveBody(char* data, size_t size, size_t count, void* user) {
    auto& r = *static_cast<HttpRequest*>(user);
    const size_t n = size * count;
    // A body of exactly the limit passes. With a limit of 100 and 90 received, 10 more bytes are
    // taken, while 11 are refused whole and none of them is stored.
    if (r.received_ + n > r.BodyLimit()) {
        r.overLimit_ = true;
        return 0;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
    if (r.sink_) {
        if (IoResult written = r.sink_->Append(ByteView(bytes, n)); !written) {
            r.sinkError_ = written.error;
            return 0;
        }
    } else {
        r.body_.insert(r.body_.end(), bytes, bytes + n);
    }
    // Counts just the bytes that were taken; the size limit, progress and both speed checks rest
    // on it.
    r.received_ += n;
    return n;
}

// Every tracked request is in running, those for local files in files too, so the difference of
// the two sizes is the number of curl transfers. The multi handle is made for the first request
// that needs curl and then kept.
struct Http::Impl {
    Reachability* reachability = nullptr;
    CURLM* multi = nullptr;
    std::vector<std::shared_ptr<HttpRequest>> running;
    // The running requests for local files, read by the next Step without curl.
    std::vector<std::shared_ptr<HttpRequest>> files;
    // Requests refused at start (offline, bad setup): finished on the next Step.
    std::vector<std::pair<std::shared_ptr<HttpRequest>, std::pair<HttpError, std::string>>> refused;
    // Set by the destructor alone; from then on Start fails requests at once, as no Step will come
    // to finish them.
    bool closing = false;
};

Http::Http(Reachability* reachability) : impl_(std::make_unique<Impl>()) {
    impl_->reachability = reachability;
}

Http::~Http() {
    // Set before anything is cancelled: a listener that starts a new request now gets it failed
    // directly, so refused does not grow while the loop below walks it.
    impl_->closing = true;
    CancelAll();
    for (auto& [request, why] : impl_->refused) {
        request->Fail(HttpError::Cancelled, "http shut down");
    }
    impl_->refused.clear();
    if (impl_->multi != nullptr) {
        // Comes last because curl wants the easy handles removed before their multi handle is
        // cleaned up.
        Curl().multi_cleanup(impl_->multi);
    }
}

std::shared_ptr<HttpRequest> Http::Get(std::string url, HttpOptions options) {
    return Start(std::make_shared<HttpRequest>(HttpRequest::Method::Get, std::move(url),
                                               std::move(options)));
}

std::shared_ptr<HttpRequest> Http::GetToFile(std::string url, std::filesystem::path target,
                                             HttpOptions options) {
    auto request =
        std::make_shared<HttpRequest>(HttpRequest::Method::Get, std::move(url), std::move(options));
    // Must be set before Start, which opens the target's stream.
    request->target_ = std::move(target);
    return Start(std::move(request));
}

std::shared_ptr<HttpRequest> Http::PostForm(std::string url, const FormFields& fields,
                                            HttpOptions options) {
    auto request = std::make_shared<HttpRequest>(HttpRequest::Method::PostForm, std::move(url),
                                                 std::move(options));
    // Must be ready before Start, which hands the body to curl.
    request->postBody_ = Url::EncodeForm(fields);
    return Start(std::move(request));
}

std::shared_ptr<HttpRequest> Http::PostJson(std::string url, std::string json,
                                            HttpOptions options) {
    auto request = std::make_shared<HttpRequest>(HttpRequest::Method::PostJson, std::move(url),
                                                 std::move(options));
    request->postBody_ = std::move(json);
    return Start(std::move(request));
}

// Returns the request even when it is refused, so callers learn of a failure from the request and
// not from a null pointer. The refusal waits for the next Step, which leaves the caller time to
// attach listeners.
std::shared_ptr<HttpRequest> Http::Start(std::shared_ptr<HttpRequest> request) {
    auto refuse = [&](HttpError error, std::string message) {
        // While shutting down, the request ends as Cancelled whatever error was passed in.
        if (impl_->closing) {
            request->Fail(HttpError::Cancelled, "http shut down");
        } else {
            impl_->refused.push_back({request, {error, std::move(message)}});
        }
        return request;
    };
    // This comes before the file check, so local files are refused offline as well. Without a
    // Reachability object the device counts as online.
    if (impl_->reachability != nullptr && !impl_->reachability->IsReachable()) {
        return refuse(HttpError::Offline, "offline");
    }
    if (impl_->closing) {
        return refuse(HttpError::Network, "http is not available");
    }
    HttpRequest& r = *request;
    // Only a GET of a file address skips curl; a post to one still goes through it.
    const bool localFile = IsFileUrl(r.url_) && r.method_ == HttpRequest::Method::Get;
    // Opened before anything is sent, so a target that cannot be written is refused without using
    // the network.
    if (!r.target_.empty()) {
        r.sink_ = std::make_unique<AtomicStream>(r.target_);
        if (IoResult opened = r.sink_->Open(); !opened) {
            r.sink_.reset();
            return refuse(HttpError::WriteFailed, opened.error);
        }
    }
    // Starts the clocks and byte marks of the stall and speed checks. Called once nothing more can
    // fail, so a refused request does not appear in running.
    auto track = [&] {
        r.owner_ = this;
        r.lastActivity_ = std::chrono::steady_clock::now();
        r.seenBytes_ = 0;
        r.windowStart_ = r.lastActivity_;
        r.windowBytes_ = 0;
        impl_->running.push_back(request);
    };
    if (localFile) {
        track();
        impl_->files.push_back(request);
        return request;
    }
    if (impl_->multi == nullptr) {
        if (const LoadedCurl& curl = LoadCurl(); !curl.ok) {
            return refuse(HttpError::Network, curl.error);
        }
        impl_->multi = Curl().multi_init();
        if (impl_->multi == nullptr) {
            return refuse(HttpError::Network, "curl_multi_init failed");
        }
    }
    CURL* easy = Curl().easy_init();
    if (easy == nullptr) {
        r.sink_.reset();
        return refuse(HttpError::Network, "curl_easy_init failed");
    }
    Curl().easy_setopt(easy, CURLOPT_URL, r.url_.c_str());
    // Lets Step find the request again from the bare handle that curl reports.
    Curl().easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    // curl writes into this buffer while the transfer runs, so it must live as long as the handle.
    // It is part of the request, which the running list keeps alive.
    Curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, r.curlError_.data());
    // Keeps curl from using signals for its timeouts, which would be a hazard in a program with
    // several threads.
    Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Http::ReceiveBody);
    Curl().easy_setopt(easy, CURLOPT_WRITEDATA, &r);
    Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Redirects may not lead from the network to local files.
    Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    Curl().easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    Curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    Curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, ToMs(r.options_.connectTimeoutSeconds));
    Curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, ToMs(r.options_.totalTimeoutSeconds));
    Curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    Curl().easy_setopt(easy, CURLOPT_HEADERDATA, &r.responseHeaders_);

    // Appending to a null list starts one. The content type of a post goes in after the caller's
    // own headers.
    curl_slist* headers = nullptr;
    for (const std::string& h : r.options_.headers) {
        headers = Curl().slist_append(headers, h.c_str());
    }
    if (r.method_ == HttpRequest::Method::PostForm) {
        headers = Curl().slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
    } else if (r.method_ == HttpRequest::Method::PostJson) {
        headers = Curl().slist_append(headers, "Content-Type: application/json");
    }
    if (r.method_ != HttpRequest::Method::Get) {
        // The size must be set before the copying option below. Otherwise curl would measure the
        // body with strlen and cut it at the first zero byte.
        Curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                           static_cast<curl_off_t>(r.postBody_.size()));
        Curl().easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, r.postBody_.c_str());
    }
    if (headers != nullptr) {
        // curl keeps the pointer and does not copy the list, so it has to last as long as the
        // transfer. Release frees it.
        Curl().easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    }

    // On failure the handle and headers are freed by hand, because the request does not hold them
    // yet and Release would not find them.
    if (Curl().multi_add_handle(impl_->multi, easy) != CURLM_OK) {
        Curl().slist_free_all(headers);
        Curl().easy_cleanup(easy);
        r.sink_.reset();
        return refuse(HttpError::Network, "curl_multi_add_handle failed");
    }
    // From here on Release is what frees the handle and its headers.
    r.easy_ = easy;
    r.headerList_ = headers;
    track();
    return request;
}

// Takes a request off curl and both lists without finishing it. The null checks let it serve
// requests for local files, which have no handle, and let it be called twice.
void Http::Release(HttpRequest& request) {
    if (request.easy_ != nullptr) {
        auto* easy = static_cast<CURL*>(request.easy_);
        // curl's order: out of the multi handle first, then cleaned up. The header list goes after
        // that, when nothing refers to it.
        Curl().multi_remove_handle(impl_->multi, easy);
        Curl().easy_cleanup(easy);
        request.easy_ = nullptr;
    }
    if (request.headerList_ != nullptr) {
        Curl().slist_free_all(static_cast<curl_slist*>(request.headerList_));
        request.headerList_ = nullptr;
    }
    request.owner_ = nullptr;
    // Called from listeners too: the shared_ptr copy keeps the request alive here.
    std::erase_if(impl_->running, [&](const auto& r) { return r.get() == &request; });
    std::erase_if(impl_->files, [&](const auto& r) { return r.get() == &request; });
}

void Http::Step() {
    // Refusals and completions are collected first and finished at the end, so
    // listeners that start or cancel requests never run inside curl.
    struct Outcome {
        // Owning, because Release has by then dropped the running list's share of the request.
        std::shared_ptr<HttpRequest> request;
        HttpError error;
        std::string message;
    };
    std::vector<Outcome> outcomes;
    for (auto& [request, why] : impl_->refused) {
        outcomes.push_back({request, why.first, std::move(why.second)});
    }
    impl_->refused.clear();

    // Going offline ends the running requests, those for local files among them. The later phases
    // then find both lists empty.
    bool offline = impl_->reachability != nullptr && !impl_->reachability->IsReachable();
    if (offline) {
        // A copy, since Release erases from the list being walked.
        auto running = impl_->running;
        for (auto& request : running) {
            // The status of an answer cut off part way, so its bytes can be resumed.
            long status = 0;
            if (request->easy_ != nullptr) {
                Curl().easy_getinfo(static_cast<CURL*>(request->easy_), CURLINFO_RESPONSE_CODE,
                                    &status);
            }
            request->status_ = static_cast<int>(status);
            Release(*request);
            outcomes.push_back({request, HttpError::Offline, "went offline"});
        }
    }

    // True when at least one running request is a curl transfer and not a local file.
    if (impl_->multi != nullptr && impl_->running.size() > impl_->files.size()) {
        int stillRunning = 0;
        // Does the work that is possible now and returns without waiting; finished transfers are
        // then read from curl's message queue.
        Curl().multi_perform(impl_->multi, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = Curl().multi_info_read(impl_->multi, &left)) {
            if (msg->msg != CURLMSG_DONE) {
                continue;
            }
            // Both values are copied out before Release, because a message does not survive
            // removing its handle.
            CURL* easy = msg->easy_handle;
            CURLcode code = msg->data.result;
            HttpRequest* raw = nullptr;
            Curl().easy_getinfo(easy, CURLINFO_PRIVATE, &raw);
            auto it = std::find_if(impl_->running.begin(), impl_->running.end(),
                                   [&](const auto& r) { return r.get() == raw; });
            if (it == impl_->running.end()) {
                continue;
            }
            std::shared_ptr<HttpRequest> request = *it;
            long status = 0;
            Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            // Stays -1 when the length of the answer is not known.
            curl_off_t length = -1;
            Curl().easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            request->expected_ = length;
            std::string curlMessage = request->curlError_[0] != '\0'
                                          ? std::string(request->curlError_.data())
                                          : std::string(Curl().easy_strerror(code));
            bool isFile = IsFileUrl(request->url_);
            Release(*request);

            // The request's own flags come before curl's code: a refusal by ReceiveBody also
            // reaches curl as a write error, which Classify would turn into a plain Network
            // failure.
            if (request->overLimit_) {
                request->status_ = static_cast<int>(status);
                outcomes.push_back({request, HttpError::TooLarge,
                                    fmt::format("the answer is larger than its limit of {} bytes",
                                                request->BodyLimit())});
            } else if (!request->sinkError_.empty()) {
                request->status_ = static_cast<int>(status);
                outcomes.push_back({request, HttpError::WriteFailed, request->sinkError_});
            } else if (isFile && code == CURLE_FILE_COULDNT_READ_FILE) {
                request->status_ = 404;
                outcomes.push_back({request, HttpError::Status, "file not found"});
            } else if (code != CURLE_OK) {
                request->status_ = static_cast<int>(status);
                outcomes.push_back({request, Classify(code), curlMessage});
            } else {
                // curl has no status for a file address and reports 0, so a complete read is given
                // 200 and callers can test both kinds alike.
                request->status_ = (isFile && status == 0) ? 200 : static_cast<int>(status);
                // curl has already followed redirects. Any other answer below 400, a 304 for
                // example, counts as a success.
                if (request->status_ >= 400) {
                    outcomes.push_back(
                        {request, HttpError::Status, fmt::format("status {}", request->status_)});
                } else {
                    outcomes.push_back({request, HttpError::None, {}});
                }
            }
        }
    }

    // Local files are read whole, in the order they were asked for, as curl
    // read them: the body through the same callback, 200 once complete, 404
    // when the file cannot be opened.
    auto files = impl_->files;
    for (auto& request : files) {
        HttpRequest& r = *request;
        // Released before the read, so the request has left both lists whichever way the loop ends
        // for it.
        Release(r);
        std::string why;
        const std::string path = FilePathOf(r.url_, why);
        if (path.empty()) {
            outcomes.push_back({request, HttpError::BadUrl, why});
            continue;
        }
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) {
            r.status_ = 404;
            outcomes.push_back({request, HttpError::Status, "file not found"});
            continue;
        }
        struct stat info {};
        // Only a regular file tells a size worth expecting; a pipe or device leaves expected_ as
        // it was.
        if (::fstat(::fileno(file), &info) == 0 && S_ISREG(info.st_mode)) {
            r.expected_ = static_cast<std::int64_t>(info.st_size);
        }
        std::vector<char> chunk(64 * 1024);
        bool readFailed = false;
        // A short read ends the loop. A file of 150000 bytes arrives as 65536, 65536 and 18928;
        // one of exactly 65536 needs a second read, which returns 0.
        for (;;) {
            const size_t n = std::fread(chunk.data(), 1, chunk.size(), file);
            if (n > 0 && ReceiveBody(chunk.data(), 1, n, &r) != n) {
                break;  // past its limit, or the download's file did not take it
            }
            if (n < chunk.size()) {
                readFailed = std::ferror(file) != 0;
                break;
            }
        }
        std::fclose(file);
        // The same order as for curl: the request's own refusals explain a stop better than the
        // read does.
        if (r.overLimit_) {
            outcomes.push_back(
                {request, HttpError::TooLarge,
                 fmt::format("the answer is larger than its limit of {} bytes", r.BodyLimit())});
        } else if (!r.sinkError_.empty()) {
            outcomes.push_back({request, HttpError::WriteFailed, r.sinkError_});
        } else if (readFailed) {
            outcomes.push_back({request, HttpError::Network, "cannot read " + path});
        } else {
            r.status_ = 200;
            outcomes.push_back({request, HttpError::None, {}});
        }
    }

    const auto now = std::chrono::steady_clock::now();
    // The local files were released above, so what is left here are curl transfers and easy_ is
    // set. Copied because the checks below release some of them.
    auto running = impl_->running;
    for (auto& request : running) {
        auto* easy = static_cast<CURL*>(request->easy_);
        curl_off_t length = -1;
        Curl().easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        request->expected_ = length;
        // The sign is tested first, since an unknown length of -1 would turn into a huge number in
        // the cast.
        if (length > 0 && static_cast<std::uint64_t>(length) > request->BodyLimit()) {
            // Announced larger than allowed: refused before its body is read.
            long status = 0;
            Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            request->status_ = static_cast<int>(status);
            Release(*request);
            outcomes.push_back({request, HttpError::TooLarge,
                                fmt::format("the answer announces {} bytes, past its limit of {}",
                                            length, request->BodyLimit())});
            continue;
        }
        if (length > 0) {
            float p = static_cast<float>(static_cast<double>(request->received_) /
                                         static_cast<double>(length));
            // 250 of 1000 bytes gives 0.25. The cap at 0.99 keeps a request that has not finished
            // yet from showing as complete.
            request->SetProgress(std::clamp(p, 0.0f, 0.99f));
        }
        // Stall timeout: nothing arrived (header or body) for that long. A slow
        // transfer that keeps moving goes on however long it takes.
        std::uint64_t seen = request->received_ + request->responseHeaders_.size();
        if (seen != request->seenBytes_) {
            request->seenBytes_ = seen;
            request->lastActivity_ = now;
        } else if (double stall = request->options_.stallTimeoutSeconds;
                   stall > 0.0 &&
                   std::chrono::duration<double>(now - request->lastActivity_).count() > stall) {
            long status = 0;
            Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            request->status_ = static_cast<int>(status);
            Release(*request);
            outcomes.push_back(
                {request, HttpError::Timeout, fmt::format("nothing received for {} s", stall)});
            continue;
        }
        // The speed floor, over whole windows: one slow second is no failure.
        const double floor = request->options_.minBytesPerSecond;
        const double window = request->options_.slowWindowSeconds;
        if (floor > 0.0 && window > 0.0) {
            double elapsed = std::chrono::duration<double>(now - request->windowStart_).count();
            // With a floor of 1000 and a window of 10 s, 5000 bytes in 10 s make 500 bytes/s and
            // end the request. 20000 bytes make 2000, and a new window starts from the present
            // count.
            if (elapsed >= window) {
                double rate =
                    static_cast<double>(request->received_ - request->windowBytes_) / elapsed;
                if (rate < floor) {
                    long status = 0;
                    Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
                    request->status_ = static_cast<int>(status);
                    Release(*request);
                    outcomes.push_back(
                        {request, HttpError::TooSlow,
                         fmt::format("{:.0f} bytes/s over {} s, below the floor of {:.0f}", rate,
                                     window, floor)});
                    continue;
                }
                request->windowStart_ = now;
                request->windowBytes_ = request->received_;
            }
        }
    }

    // Listeners run from here on. Requests they start go to the running or refused list, not to
    // outcomes, so this loop stays valid and the new ones wait for a later Step.
    for (Outcome& o : outcomes) {
        HttpRequest& r = *o.request;
        if (r.IsDone()) {
            continue;  // cancelled by an earlier listener
        }
        if (o.error != HttpError::None) {
            if (o.error == HttpError::TooLarge || o.error == HttpError::TooSlow) {
                // Never a plain network hiccup: worth a line in the log.
                Log::Warn("http: {} failed: {} ({})", r.url_, HttpErrorName(o.error), o.message);
            } else {
                Log::Debug("http: {} failed: {} ({})", r.url_, HttpErrorName(o.error), o.message);
            }
            r.Fail(o.error, std::move(o.message));
            continue;
        }
        if (r.sink_) {
            // The one place where a download is committed, so a transfer that failed does not get
            // this far. The stream is dropped before either ending, so listeners do not find it
            // open.
            IoResult written = r.sink_->Commit();
            r.sink_.reset();
            if (!written) {
                r.Fail(HttpError::WriteFailed, written.error);
                continue;
            }
        }
        r.Succeed();
    }
}

void Http::WaitForActivity(int timeoutMs) {
    // A local file is ready at once.
    if (impl_->multi == nullptr || impl_->running.empty() || !impl_->files.empty()) {
        return;
    }
    // Returns as soon as a transfer has something to do, or when the time is up. A negative
    // timeout counts as 0.
    Curl().multi_poll(impl_->multi, nullptr, 0, std::max(0, timeoutMs), nullptr);
}

// Moves curl's transfers on without finishing any request: what completes stays in curl's queue
// until the next Step reads it. Returns true when curl has nothing left to move, false when the
// time ran out first.
bool Http::Settle(int timeoutMs) {
    bool offline = impl_->reachability != nullptr && !impl_->reachability->IsReachable();
    // Local files need no moving on: the next Step reads them.
    if (impl_->multi == nullptr || impl_->running.size() == impl_->files.size() || offline) {
        return true;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int stillRunning = 0;
        // Comes before the deadline check, so even a timeout of 0 moves the transfers on once.
        Curl().multi_perform(impl_->multi, &stillRunning);
        if (stillRunning == 0) {
            return true;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) {
            return false;
        }
        // Waits in slices of at most 100 ms so that curl gets regular turns: with 250 ms left and
        // nothing arriving, about 100, 100 and 50.
        Curl().multi_poll(impl_->multi, nullptr, 0,
                          static_cast<int>(std::min<long long>(left, 100)), nullptr);
    }
}

size_t Http::ActiveCount() const {
    // Requests for local files are in running already, so adding files would count them twice.
    // Refused ones count until the next Step.
    return impl_->running.size() + impl_->refused.size();
}

void Http::CancelAll() {
    // Walks a copy, so requests may leave the running list while being cancelled. Refused requests
    // are not touched here.
    auto running = impl_->running;
    for (auto& request : running) {
        request->Cancel();
    }
}

}  // namespace engine

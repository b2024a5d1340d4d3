#include "engine/io/Http.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Reachability.h"
#include "engine/io/Url.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>

namespace engine {

namespace {

void EnsureCurlGlobal() {
    static const bool ready = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    if (!ready) {
        Log::Error("http: curl_global_init failed");
    }
}

// Keeps the header lines of the last answer: a new status line (a redirect, a
// 100 Continue) starts the block again.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* lines = static_cast<std::vector<std::string>*>(user);
    size_t n = size * count;
    std::string line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        lines->clear();
    } else if (line.find(':') != std::string::npos) {
        lines->push_back(std::move(line));
    }
    return n;
}

bool IsFileUrl(const std::string& url) {
    return url.size() >= 7 &&
           (url.compare(0, 7, "file://") == 0 || url.compare(0, 7, "FILE://") == 0);
}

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
    if (!(seconds > 0.0)) {
        return 0;  // curl: no limit
    }
    return std::max(1L, static_cast<long>(seconds * 1000.0));
}

}  // namespace

size_t Http::ReceiveBody(char* data, size_t size, size_t count, void* user) {
    auto& r = *static_cast<HttpRequest*>(user);
    const size_t n = size * count;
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
    r.received_ += n;
    return n;
}

struct Http::Impl {
    Reachability* reachability = nullptr;
    CURLM* multi = nullptr;
    std::vector<std::shared_ptr<HttpRequest>> running;
    // Requests refused at start (offline, bad setup): finished on the next Step.
    std::vector<std::pair<std::shared_ptr<HttpRequest>, std::pair<HttpError, std::string>>> refused;
    bool closing = false;
};

Http::Http(Reachability* reachability) : impl_(std::make_unique<Impl>()) {
    EnsureCurlGlobal();
    impl_->reachability = reachability;
    impl_->multi = curl_multi_init();
    if (impl_->multi == nullptr) {
        Log::Error("http: curl_multi_init failed; every request will fail");
    }
}

Http::~Http() {
    impl_->closing = true;
    CancelAll();
    for (auto& [request, why] : impl_->refused) {
        request->Fail(HttpError::Cancelled, "http shut down");
    }
    impl_->refused.clear();
    if (impl_->multi != nullptr) {
        curl_multi_cleanup(impl_->multi);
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
    request->target_ = std::move(target);
    return Start(std::move(request));
}

std::shared_ptr<HttpRequest> Http::PostForm(std::string url, const FormFields& fields,
                                            HttpOptions options) {
    auto request = std::make_shared<HttpRequest>(HttpRequest::Method::PostForm, std::move(url),
                                                 std::move(options));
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

std::shared_ptr<HttpRequest> Http::Start(std::shared_ptr<HttpRequest> request) {
    auto refuse = [&](HttpError error, std::string message) {
        if (impl_->closing) {
            request->Fail(HttpError::Cancelled, "http shut down");
        } else {
            impl_->refused.push_back({request, {error, std::move(message)}});
        }
        return request;
    };
    if (impl_->reachability != nullptr && !impl_->reachability->IsReachable()) {
        return refuse(HttpError::Offline, "offline");
    }
    if (impl_->multi == nullptr || impl_->closing) {
        return refuse(HttpError::Network, "http is not available");
    }
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        return refuse(HttpError::Network, "curl_easy_init failed");
    }
    HttpRequest& r = *request;
    if (!r.target_.empty()) {
        r.sink_ = std::make_unique<AtomicStream>(r.target_);
        if (IoResult opened = r.sink_->Open(); !opened) {
            curl_easy_cleanup(easy);
            r.sink_.reset();
            return refuse(HttpError::WriteFailed, opened.error);
        }
    }
    curl_easy_setopt(easy, CURLOPT_URL, r.url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, r.curlError_.data());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Http::ReceiveBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Redirects may not lead from the network to local files.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, ToMs(r.options_.connectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ToMs(r.options_.totalTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &r.responseHeaders_);

    curl_slist* headers = nullptr;
    for (const std::string& h : r.options_.headers) {
        headers = curl_slist_append(headers, h.c_str());
    }
    if (r.method_ == HttpRequest::Method::PostForm) {
        headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
    } else if (r.method_ == HttpRequest::Method::PostJson) {
        headers = curl_slist_append(headers, "Content-Type: application/json");
    }
    if (r.method_ != HttpRequest::Method::Get) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(r.postBody_.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, r.postBody_.c_str());
    }
    if (headers != nullptr) {
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    }

    if (curl_multi_add_handle(impl_->multi, easy) != CURLM_OK) {
        curl_slist_free_all(headers);
        curl_easy_cleanup(easy);
        return refuse(HttpError::Network, "curl_multi_add_handle failed");
    }
    r.easy_ = easy;
    r.headerList_ = headers;
    r.owner_ = this;
    r.lastActivity_ = std::chrono::steady_clock::now();
    r.seenBytes_ = 0;
    r.windowStart_ = r.lastActivity_;
    r.windowBytes_ = 0;
    impl_->running.push_back(request);
    return request;
}

void Http::Release(HttpRequest& request) {
    if (request.easy_ != nullptr) {
        auto* easy = static_cast<CURL*>(request.easy_);
        curl_multi_remove_handle(impl_->multi, easy);
        curl_easy_cleanup(easy);
        request.easy_ = nullptr;
    }
    curl_slist_free_all(static_cast<curl_slist*>(request.headerList_));
    request.headerList_ = nullptr;
    request.owner_ = nullptr;
    // Called from listeners too: the shared_ptr copy keeps the request alive here.
    std::erase_if(impl_->running, [&](const auto& r) { return r.get() == &request; });
}

void Http::Step() {
    // Refusals and completions are collected first and finished at the end, so
    // listeners that start or cancel requests never run inside curl.
    struct Outcome {
        std::shared_ptr<HttpRequest> request;
        HttpError error;
        std::string message;
    };
    std::vector<Outcome> outcomes;
    for (auto& [request, why] : impl_->refused) {
        outcomes.push_back({request, why.first, std::move(why.second)});
    }
    impl_->refused.clear();

    bool offline = impl_->reachability != nullptr && !impl_->reachability->IsReachable();
    if (offline) {
        auto running = impl_->running;
        for (auto& request : running) {
            // The status of an answer cut off part way, so its bytes can be resumed.
            long status = 0;
            curl_easy_getinfo(static_cast<CURL*>(request->easy_), CURLINFO_RESPONSE_CODE, &status);
            request->status_ = static_cast<int>(status);
            Release(*request);
            outcomes.push_back({request, HttpError::Offline, "went offline"});
        }
    }

    if (impl_->multi != nullptr && !impl_->running.empty()) {
        int stillRunning = 0;
        curl_multi_perform(impl_->multi, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
            if (msg->msg != CURLMSG_DONE) {
                continue;
            }
            CURL* easy = msg->easy_handle;
            CURLcode code = msg->data.result;
            HttpRequest* raw = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &raw);
            auto it = std::find_if(impl_->running.begin(), impl_->running.end(),
                                   [&](const auto& r) { return r.get() == raw; });
            if (it == impl_->running.end()) {
                continue;
            }
            std::shared_ptr<HttpRequest> request = *it;
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            curl_off_t length = -1;
            curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            request->expected_ = length;
            std::string curlMessage = request->curlError_[0] != '\0'
                                          ? std::string(request->curlError_.data())
                                          : std::string(curl_easy_strerror(code));
            bool isFile = IsFileUrl(request->url_);
            Release(*request);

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
                request->status_ = (isFile && status == 0) ? 200 : static_cast<int>(status);
                if (request->status_ >= 400) {
                    outcomes.push_back(
                        {request, HttpError::Status, fmt::format("status {}", request->status_)});
                } else {
                    outcomes.push_back({request, HttpError::None, {}});
                }
            }
        }
    }

    const auto now = std::chrono::steady_clock::now();
    auto running = impl_->running;
    for (auto& request : running) {
        auto* easy = static_cast<CURL*>(request->easy_);
        curl_off_t length = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        request->expected_ = length;
        if (length > 0 && static_cast<std::uint64_t>(length) > request->BodyLimit()) {
            // Announced larger than allowed: refused before its body is read.
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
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
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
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
            if (elapsed >= window) {
                double rate =
                    static_cast<double>(request->received_ - request->windowBytes_) / elapsed;
                if (rate < floor) {
                    long status = 0;
                    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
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
    if (impl_->multi == nullptr || impl_->running.empty()) {
        return;
    }
    curl_multi_poll(impl_->multi, nullptr, 0, std::max(0, timeoutMs), nullptr);
}

bool Http::Settle(int timeoutMs) {
    bool offline = impl_->reachability != nullptr && !impl_->reachability->IsReachable();
    if (impl_->multi == nullptr || impl_->running.empty() || offline) {
        return true;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int stillRunning = 0;
        curl_multi_perform(impl_->multi, &stillRunning);
        if (stillRunning == 0) {
            return true;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) {
            return false;
        }
        curl_multi_poll(impl_->multi, nullptr, 0, static_cast<int>(std::min<long long>(left, 100)),
                        nullptr);
    }
}

size_t Http::ActiveCount() const {
    return impl_->running.size() + impl_->refused.size();
}

void Http::CancelAll() {
    auto running = impl_->running;
    for (auto& request : running) {
        request->Cancel();
    }
}

}  // namespace engine

#pragma once

#include "engine/core/AsyncOperation.h"
#include "engine/io/IoResult.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Http;

enum class HttpError {
    None,
    // Network errors: no complete answer arrived.
    Offline,        // Reachability is off; nothing was sent
    ConnectFailed,  // host not found or connection refused
    Timeout,        // connect, stall or total timeout hit
    Dropped,        // connection closed or reset before an answer
    Truncated,      // the body ended before its announced length
    TooSlow,        // moving, but slower than the options' floor over their window
    Network,        // any other transfer failure
    // The server answered, with a status >= 400 (a missing file:// file is 404).
    Status,
    // Neither: the caller gave up, the URL was refused, or the file could not be written.
    Cancelled,
    BadUrl,
    WriteFailed,
    // The answer is larger than the request's limit: refused, never kept.
    TooLarge,
};

const char* HttpErrorName(HttpError error);

struct HttpOptions {
    double connectTimeoutSeconds = 10.0;
    // A transfer that receives nothing for this long fails with Timeout. A slow
    // but moving one goes on: a large bundle over a poor link may need minutes.
    double stallTimeoutSeconds = 30.0;
    // 0: no limit on the whole transfer (the stall timeout and the floor guard it).
    double totalTimeoutSeconds = 0.0;
    // A transfer that brings fewer than `minBytesPerSecond` on average over
    // `slowWindowSeconds` fails with TooSlow, so a server trickling a byte at a
    // time cannot hold a request for ever. 0 in either turns the floor off.
    double minBytesPerSecond = 1024.0;
    double slowWindowSeconds = 30.0;
    // Largest body taken; a larger one fails with TooLarge. 0: the default for
    // the kind (kMaxMemoryBody for an answer kept in memory, kMaxFileBody for a
    // download to a file).
    std::uint64_t maxBodyBytes = 0;
    std::vector<std::string> headers;  // "Name: value"
};

// The content's JSON files are a few kB; no answer kept in memory needs more.
inline constexpr std::uint64_t kMaxMemoryBody = 8ull << 20;
// Downloads to a file (videos) stream to disk; this only stops an endless one.
inline constexpr std::uint64_t kMaxFileBody = 1ull << 30;

class AtomicStream;

// One request made through Http. Finishes on a later Http::Step().
class HttpRequest final : public AsyncOperation {
public:
    enum class Method { Get, PostForm, PostJson };

    HttpRequest(Method method, std::string url, HttpOptions options);
    ~HttpRequest() override;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    Method GetMethod() const { return method_; }
    const std::string& Url() const { return url_; }
    const HttpOptions& Options() const { return options_; }

    // Done with a 2xx answer (and, for a download to file, the file is in place).
    bool Ok() const { return IsDone() && error_ == HttpError::None; }
    HttpError Error() const { return error_; }
    bool IsNetworkError() const;
    bool IsStatusError() const { return error_ == HttpError::Status; }
    const std::string& ErrorMessage() const { return errorMessage_; }
    // HTTP status of the answer; 0 when none arrived. file:// answers 200 or 404.
    int StatusCode() const { return status_; }

    // The answer's body, also for error statuses. Empty for downloads to a file,
    // whose bytes go straight to disk.
    const Bytes& Body() const { return body_; }
    std::string BodyText() const { return AsText(body_); }
    std::uint64_t BytesReceived() const { return received_; }
    // The body limit in force (the option, or the default for the kind).
    std::uint64_t BodyLimit() const;
    // Announced size of the body, -1 while unknown.
    std::int64_t ExpectedBytes() const { return expected_; }
    const std::filesystem::path& TargetFile() const { return target_; }
    // A header of the final answer (after redirects), matched without regard to
    // case; empty when it was not sent.
    std::string ResponseHeader(std::string_view name) const;

    // Stops the transfer and finishes with HttpError::Cancelled; nothing when done.
    void Cancel();

private:
    friend class Http;

    void Fail(HttpError error, std::string message);
    void Succeed();

    Method method_;
    std::string url_;
    HttpOptions options_;
    std::string postBody_;
    std::filesystem::path target_;

    HttpError error_ = HttpError::None;
    std::string errorMessage_;
    int status_ = 0;
    Bytes body_;
    // "name: value" lines of the last answer's header block.
    std::vector<std::string> responseHeaders_;
    std::uint64_t received_ = 0;
    std::int64_t expected_ = -1;

    // Transfer state owned by Http while the request runs.
    std::chrono::steady_clock::time_point lastActivity_{};
    std::uint64_t seenBytes_ = 0;
    std::chrono::steady_clock::time_point windowStart_{};
    std::uint64_t windowBytes_ = 0;
    // Set by the body callback when it stopped the transfer.
    bool overLimit_ = false;
    std::string sinkError_;
    // A download's file while it is written.
    std::unique_ptr<AtomicStream> sink_;
    Http* owner_ = nullptr;
    void* easy_ = nullptr;
    void* headerList_ = nullptr;
    std::array<char, 256> curlError_{};
};

}  // namespace engine

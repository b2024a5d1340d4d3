/*
 * Holds one request's outcome and the rules for ending it. Http drives the transfer and reports
 * through Fail or Succeed, while Cancel first takes a running request off its owner and then goes
 * through Fail. These paths meet in Finish, and each returns early once the request is done, so
 * the first outcome stands. The remaining methods read what the transfer left behind: headers,
 * limit and error kind.
 */
#include "engine/io/HttpRequest.h"

#include "engine/io/AtomicFile.h"
#include "engine/io/Http.h"

#include <cctype>

namespace engine {

const char* HttpErrorName(HttpError error) {
    switch (error) {
        case HttpError::None:
            return "none";
        case HttpError::Offline:
            return "offline";
        case HttpError::ConnectFailed:
            return "connect failed";
        case HttpError::Timeout:
            return "timeout";
        case HttpError::Dropped:
            return "connection dropped";
        case HttpError::Truncated:
            return "truncated";
        case HttpError::TooSlow:
            return "too slow";
        case HttpError::Network:
            return "network error";
        case HttpError::Status:
            return "error status";
        case HttpError::Cancelled:
            return "cancelled";
        case HttpError::BadUrl:
            return "bad url";
        case HttpError::WriteFailed:
            return "write failed";
        case HttpError::TooLarge:
            return "too large";
    }
    return "unknown";
}

HttpRequest::HttpRequest(Method method, std::string url, HttpOptions options)
    : method_(method), url_(std::move(url)), options_(std::move(options)) {}

// Http keeps running requests alive, so by now the transfer is already released.
HttpRequest::~HttpRequest() = default;

std::string HttpRequest::ResponseHeader(std::string_view name) const {
    auto lower = [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    for (const std::string& line : responseHeaders_) {
        size_t colon = line.find(':');
        // Equal lengths keep name[i] in range below. A line without a colon gives npos, which
        // matches no name's length, so it is skipped too.
        if (colon != name.size()) {
            continue;
        }
        bool same = true;
        for (size_t i = 0; i < colon && same; ++i) {
            same = lower(line[i]) == lower(name[i]);
        }
        if (!same) {
            continue;
        }
        size_t start = line.find_first_not_of(" \t", colon + 1);
        size_t end = line.find_last_not_of(" \t\r\n");
        // "Content-Type: text/html\r\n" has its colon at 12, start 14 and end 22, which gives the
        // 9 characters of "text/html". For "X: \r\n" start stops on the \r at 3 and end on the
        // colon at 1, so the value is empty.
        return start == std::string::npos || end < start ? std::string()
                                                         : line.substr(start, end - start + 1);
    }
    return {};
}

std::uint64_t HttpRequest::BodyLimit() const {
    if (options_.maxBodyBytes > 0) {
        return options_.maxBodyBytes;
    }
    return target_.empty() ? kMaxMemoryBody : kMaxFileBody;
}

bool HttpRequest::IsNetworkError() const {
    switch (error_) {
        case HttpError::Offline:
        case HttpError::ConnectFailed:
        case HttpError::Timeout:
        case HttpError::Dropped:
        case HttpError::Truncated:
        case HttpError::TooSlow:
        case HttpError::Network:
            return true;
        default:
            return false;
    }
}

void HttpRequest::Cancel() {
    if (IsDone()) {
        return;
    }
    // Release leaves the request unfinished, so the Fail below still gets past its IsDone check.
    if (owner_ != nullptr) {
        owner_->Release(*this);
    }
    Fail(HttpError::Cancelled, "cancelled");
}

void HttpRequest::Fail(HttpError error, std::string message) {
    if (IsDone()) {
        return;
    }
    // Ok() reads error_ as soon as the request is done, so error and message are set before
    // Finish. Status and any body received stay readable.
    error_ = error;
    errorMessage_ = std::move(message);
    sink_.reset();  // an unfinished download leaves no file behind
    Finish();
}

void HttpRequest::Succeed() {
    if (IsDone()) {
        return;
    }
    error_ = HttpError::None;
    Finish();
}

}  // namespace engine

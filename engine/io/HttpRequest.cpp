#include "engine/io/HttpRequest.h"

#include "engine/io/Http.h"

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
    }
    return "unknown";
}

HttpRequest::HttpRequest(Method method, std::string url, HttpOptions options)
    : method_(method), url_(std::move(url)), options_(std::move(options)) {}

// Http keeps running requests alive, so by now the transfer is already released.
HttpRequest::~HttpRequest() = default;

bool HttpRequest::IsNetworkError() const {
    switch (error_) {
        case HttpError::Offline:
        case HttpError::ConnectFailed:
        case HttpError::Timeout:
        case HttpError::Dropped:
        case HttpError::Truncated:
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
    if (owner_ != nullptr) {
        owner_->Release(*this);
    }
    Fail(HttpError::Cancelled, "cancelled");
}

void HttpRequest::Fail(HttpError error, std::string message) {
    if (IsDone()) {
        return;
    }
    error_ = error;
    errorMessage_ = std::move(message);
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

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class HttpRequest;
}

namespace game {

// The newsletter window's on/off switch on the content server.
struct NewsletterData {
    bool Enable = false;
    // A content type code; carried in the file, not read by the game.
    int Content = 0;

    // Nothing for text that is not a JSON object with a boolean "Enable".
    static std::optional<NewsletterData> FromJson(std::string_view text);
};

// The answer of the newsletter service to both of its requests.
struct NewsletterResponseData {
    std::string status;
    std::string message;
    std::string email;

    bool IsOk() const { return status == "ok"; }
    static std::optional<NewsletterResponseData> FromJson(std::string_view text);
};

// Client of the outside newsletter service. An e-mail address is the player's
// personal data: it goes only to the configured service and only masked into
// the log. Off while no address is set: no request is made then.
class NewsletterService {
public:
    static constexpr std::string_view SUBSCRIBE_PATH = "/api/subscribe";
    static constexpr std::string_view CHECK_SUBSCRIBE_PATH = "/api/checkSubscribe";
    static constexpr double CONNECT_TIMEOUT_SECONDS = 10.0;
    static constexpr double TOTAL_TIMEOUT_SECONDS = 20.0;

    // The service's base address ("http(s)://host[:port][/path]"), a setting of
    // the run; empty switches it off. False (and off) for anything that is not a
    // plain http or https address without a query or fragment.
    static bool SetBaseAddress(const std::string& address);
    static bool IsValidBaseAddress(std::string_view address);
    static const std::string& BaseAddress();
    static bool IsEnabled() { return !BaseAddress().empty(); }

    static std::string SubscribeUrl();
    // The status endpoint with the address as one percent-encoded path segment.
    static std::string CheckSubscribeUrl(const std::string& email);

    // POST of the form field "email"; null while the service is off or the
    // engine has no HTTP client.
    static std::shared_ptr<engine::HttpRequest> Subscribe(const std::string& email);
    static std::shared_ptr<engine::HttpRequest> CheckSubscribe(const std::string& email);

    // An address as it may appear in the log: its first letter and its domain's
    // last part only ("j***@***.org").
    static std::string MaskedEmail(std::string_view email);
};

}  // namespace game

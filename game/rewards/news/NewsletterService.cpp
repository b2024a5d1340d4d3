/*
 * Builds and starts the requests to an outside newsletter service and reads their JSON answers.
 * One base address, held in a function-local static, decides everything: while it is empty the
 * URLs are empty and no request starts. SetBaseAddress therefore has to succeed with a non-empty
 * address before Subscribe or CheckSubscribe can return a request. Callers wait for the returned
 * request themselves and pass its body to the FromJson parsers, which report bad input as an empty
 * optional and do not throw on malformed text.
 */
#include "game/rewards/news/NewsletterService.h"

#include "engine/core/Log.h"
#include "engine/io/Http.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Url.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace game {
namespace {

// Built on first use, so it is ready even if another static initializer asks for it. Callers share
// this one string, and an empty value means the service is off.
std::string& Address() {
    static std::string address;
    return address;
}

engine::Http* HttpClient() {
    engine::IoSystem* io = engine::IoSystem::Current();
    return io != nullptr ? &io->http() : nullptr;
}

engine::HttpOptions RequestOptions() {
    engine::HttpOptions options;
    options.connectTimeoutSeconds = NewsletterService::CONNECT_TIMEOUT_SECONDS;
    options.totalTimeoutSeconds = NewsletterService::TOTAL_TIMEOUT_SECONDS;
    return options;
}

// An allow-list check. After the scheme, "host:8080/news" splits at the first slash into authority
// "host:8080" and path "/news", and each part is tested against its own characters. A question
// mark, hash, at sign, percent sign or space matches neither set, so such an address is refused.
// The scheme is compared in lower case only.
bool IsPlainAddress(std::string_view address) {
    std::string_view rest;
    for (std::string_view scheme : {"http://", "https://"}) {
        if (address.substr(0, scheme.size()) == scheme) {
            rest = address.substr(scheme.size());
            break;
        }
    }
    if (rest.empty()) {
        return false;
    }
    const size_t slash = rest.find('/');
    const std::string_view authority = rest.substr(0, slash);
    const std::string_view path = slash == std::string_view::npos ? "" : rest.substr(slash);
    if (authority.empty() || !std::all_of(authority.begin(), authority.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-' ||
                   c == ':';
        })) {
        return false;
    }
    return std::all_of(path.begin(), path.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '/' || c == '.' ||
               c == '-' || c == '_' || c == '~';
    });
}

// A missing key and a value of another type both give an empty string, so an answer without
// "status" later fails IsOk.
std::string StringField(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::optional<NewsletterData> NewsletterData::FromJson(std::string_view text) {
    // The last argument turns parse exceptions off. Malformed text then yields a discarded value,
    // which is not an object and leaves through the same return as a JSON array or number.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        return std::nullopt;
    }
    auto enable = j.find("Enable");
    if (enable == j.end() || !enable->is_boolean()) {
        return std::nullopt;
    }
    NewsletterData data;
    data.Enable = enable->get<bool>();
    auto content = j.find("Content");
    if (content != j.end() && content->is_number_integer()) {
        data.Content = content->get<int>();
    }
    return data;
}

std::optional<NewsletterResponseData> NewsletterResponseData::FromJson(std::string_view text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        return std::nullopt;
    }
    return NewsletterResponseData{StringField(j, "status"), StringField(j, "message"),
                                  StringField(j, "email")};
}

bool NewsletterService::IsValidBaseAddress(std::string_view address) {
    return IsPlainAddress(address);
}

bool NewsletterService::SetBaseAddress(const std::string& address) {
    // Cleared before the checks, so a refused address leaves the service off instead of running on
    // the previous one.
    Address().clear();
    if (address.empty()) {
        return true;
    }
    if (!IsPlainAddress(address)) {
        engine::Log::Warn(
            "newsletter: \"{}\" is not a plain http(s) address; the newsletter service is off",
            address);
        return false;
    }
    std::string a = address;
    // The endpoint paths begin with a slash, so trailing ones are cut here: a base ending in
    // "/news//" is stored ending in "/news", and joining adds no double slash.
    while (!a.empty() && a.back() == '/') {
        a.pop_back();
    }
    Address() = a;
    return true;
}

const std::string& NewsletterService::BaseAddress() {
    return Address();
}

std::string NewsletterService::SubscribeUrl() {
    return IsEnabled() ? Address() + std::string(SUBSCRIBE_PATH) : std::string();
}

std::string NewsletterService::CheckSubscribeUrl(const std::string& email) {
    return IsEnabled() ? Address() + std::string(CHECK_SUBSCRIBE_PATH) + "/" +
                             engine::Url::EncodeSegment(email)
                       : std::string();
}

std::shared_ptr<engine::HttpRequest> NewsletterService::Subscribe(const std::string& email) {
    engine::Http* http = HttpClient();
    if (!IsEnabled() || http == nullptr) {
        engine::Log::Debug("newsletter: no service is set; {} not subscribed", MaskedEmail(email));
        return nullptr;
    }
    engine::Log::Info("newsletter: subscribing {}", MaskedEmail(email));
    return http->PostForm(SubscribeUrl(), {{"email", email}}, RequestOptions());
}

std::shared_ptr<engine::HttpRequest> NewsletterService::CheckSubscribe(const std::string& email) {
    engine::Http* http = HttpClient();
    if (!IsEnabled() || http == nullptr) {
        engine::Log::Debug("newsletter: no service is set; {} not checked", MaskedEmail(email));
        return nullptr;
    }
    return http->Get(CheckSubscribeUrl(email), RequestOptions());
}

std::string NewsletterService::MaskedEmail(std::string_view email) {
    if (email.empty()) {
        return "(none)";
    }
    std::string out(1, email.front());
    out += "***@***";
    const size_t at = email.rfind('@');
    const size_t dot = email.rfind('.');
    // The tail is kept only if the last dot follows the last at sign and the tail, dot included,
    // has at most 8 characters. With 12 characters and the last dot at index 8 the tail is 4 long
    // and is kept. Otherwise the mask ends without it, so a dot in front of the at sign cannot
    // expose part of the name.
    if (at != std::string_view::npos && dot != std::string_view::npos && dot > at &&
        email.size() - dot <= 8) {
        out += email.substr(dot);
    }
    return out;
}

}  // namespace game

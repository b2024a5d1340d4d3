/*
 * Talks to the game server over HTTP: registers the player or logs in, uploads saves, and reports
 * events and purchases. These calls pass CanSend, then start a routine that posts, counts itself
 * in pending_ while it waits and hands the result to AnswerArrived. The two Request methods return
 * their request to the caller instead. SetServerAddress must have accepted an address before
 * anything is sent, and Init must run before RegisterOrLogin, because the stored player id decides
 * which of the two happens. The address is shared by the whole process, while id and secret belong
 * to the instance and are mirrored in the settings.
 */
#include "game/services/SimpleGameServerManager.h"

#include "engine/core/Log.h"
#include "engine/io/Http.h"
#include "engine/io/HttpRequest.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"
#include "engine/io/Url.h"
#include "game/core/GameManager.h"
#include "game/services/GameServerRecords.h"
#include "game/services/OrvoManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace game {
namespace {

// Scheme and host are held in lower case and the port is always filled in, so two origins can be
// compared field by field.
struct Origin {
    std::string scheme;
    std::string host;
    int port = 0;
};

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 can have.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// "scheme://host[:port]" at the start of `url`; `rest` is what follows (a path,
// a query or nothing). Nothing for other schemes, user info or odd hosts.
std::optional<Origin> ParseOrigin(std::string_view url, std::string_view* rest) {
    auto sep = url.find("://");
    if (sep == std::string_view::npos) {
        return std::nullopt;
    }
    Origin o;
    o.scheme = Lower(url.substr(0, sep));
    if (o.scheme != "http" && o.scheme != "https") {
        return std::nullopt;
    }
    std::string_view after = url.substr(sep + 3);
    auto end = after.find_first_of("/?#");
    std::string_view authority = after.substr(0, end);
    // Set before the host and port are checked, so `rest` means something only when an origin is
    // returned.
    if (rest != nullptr) {
        *rest = end == std::string_view::npos ? std::string_view() : after.substr(end);
    }
    if (authority.empty() || authority.find('@') != std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view host = authority;
    o.port = o.scheme == "https" ? 443 : 80;
    auto colon = authority.rfind(':');
    if (colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        std::string_view port = authority.substr(colon + 1);
        // Five digits at most keep the value within 99999, so std::stoi can't overflow; the range
        // check after it then turns away 0 and 65536 to 99999.
        if (port.empty() || port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        o.port = std::stoi(std::string(port));
        if (o.port <= 0 || o.port > 65535) {
            return std::nullopt;
        }
    }
    // Letters, digits, dots and hyphens only: a bracketed IPv6 host such as "[::1]" is refused
    // here.
    if (host.empty() || !std::all_of(host.begin(), host.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
        })) {
        return std::nullopt;
    }
    o.host = Lower(host);
    return o;
}

// Empty means the client is off; otherwise it holds an origin that ParseOrigin accepted, without a
// trailing slash.
std::string& Address() {
    static std::string address;
    return address;
}

// Null while there is no IoSystem. CanSend checks this before the methods that send use the result
// without a check of their own.
engine::Http* HttpClient() {
    engine::IoSystem* io = engine::IoSystem::Current();
    return io != nullptr ? &io->http() : nullptr;
}

// Ids the server hands out are used as path segments and shown to the player;
// secrets go into a header, so they hold nothing that could end or add one.
bool IsPlausibleId(const std::string& id) {
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

}  // namespace

bool SimpleGameServerManager::SetServerAddress(const std::string& address) {
    // Cleared before any check, so a refused address switches the client off instead of leaving
    // the former one in use.
    Address().clear();
    if (address.empty()) {
        return true;
    }
    std::string_view rest;
    auto origin = ParseOrigin(address, &rest);
    if (!origin || !(rest.empty() || rest == "/")) {
        engine::Log::Warn(
            "game server: \"{}\" is not an http(s) address without a path; "
            "the game-server client is off",
            address);
        return false;
    }
    std::string a = address;
    while (!a.empty() && a.back() == '/') {
        a.pop_back();
    }
    Address() = a;
    return true;
}

std::string SimpleGameServerManager::ServerUrl() {
    return Address().empty() ? std::string() : Address() + std::string(SERVER_PATH);
}

bool SimpleGameServerManager::IsOnServerHost(const std::string& url) {
    if (Address().empty()) {
        return false;
    }
    auto server = ParseOrigin(Address(), nullptr);
    auto target = ParseOrigin(url, nullptr);
    return server && target && server->scheme == target->scheme && server->host == target->host &&
           server->port == target->port;
}

// "abcdefgh" becomes "abcd..."; an id of four characters or fewer appears whole, followed by the
// dots.
std::string SimpleGameServerManager::MaskedId(std::string_view playerId) {
    if (playerId.empty()) {
        return "(none)";
    }
    return std::string(playerId.substr(0, std::min<size_t>(4, playerId.size()))) + "...";
}

void SimpleGameServerManager::Awake() {
    if (!GameManager::Register(GameManager::SimpleGameServerManager, this)) {
        return;
    }
    if (!IsEnabled()) {
        engine::Log::Info("game server: no --server-url given; the game-server client is off");
    }
}

// Loads what an earlier run stored. A missing key leaves its member as it was, and `inited`
// becomes true even when there are no settings to read.
void SimpleGameServerManager::Init() {
    if (engine::IoSystem* io = engine::IoSystem::Current()) {
        engine::Prefs& prefs = io->prefs();
        if (prefs.HasKey(GameServerPlayerIdKey)) {
            playerId = prefs.GetString(GameServerPlayerIdKey);
        }
        if (prefs.HasKey(GameServerSecretKey)) {
            secret = prefs.GetString(GameServerSecretKey);
        }
    }
    inited = true;
}

engine::HttpOptions SimpleGameServerManager::RequestOptions(bool json) const {
    engine::HttpOptions options;
    options.connectTimeoutSeconds = CONNECT_TIMEOUT_SECONDS;
    options.totalTimeoutSeconds = TOTAL_TIMEOUT_SECONDS;
    if (json) {
        options.headers.push_back("Content-Type: application/json");
    }
    // Before a secret is known, as on a first registration, the header is left out rather than
    // sent empty.
    if (!secret.empty()) {
        options.headers.push_back(fmt::format("{}: {}", SecretHeader, secret));
    }
    return options;
}

// The gate for every request, asked before a routine starts or a request is made. `what` only
// names the action in the log.
bool SimpleGameServerManager::CanSend(std::string_view what) const {
    if (!IsEnabled()) {
        engine::Log::Debug("game server: off, {} not sent", what);
        return false;
    }
    // Nothing of the player leaves the device before the consent popup is accepted.
    if (!OrvoManager::HasConsent()) {
        engine::Log::Debug("game server: no consent yet, {} not sent", what);
        return false;
    }
    if (HttpClient() == nullptr) {
        engine::Log::Debug("game server: no HTTP client, {} not sent", what);
        return false;
    }
    return true;
}

std::string SimpleGameServerManager::PathSegment() const {
    return engine::Url::EncodeSegment(playerId);
}

bool SimpleGameServerManager::AnswerArrived(const engine::HttpRequest& request,
                                            std::string_view what) {
    if (!request.Ok()) {
        // Failures are dropped: the next save uploads the whole save again.
        engine::Log::Debug("game server: {} failed ({} {})", what,
                           engine::HttpErrorName(request.Error()), request.StatusCode());
        return false;
    }
    return true;
}

// Needs a passing CanSend first, as the client is used without a null check. Null `json` posts an
// empty form, for calls whose data is all in the URL.
std::shared_ptr<engine::HttpRequest> SimpleGameServerManager::Post(const std::string& url,
                                                                   const std::string* json) {
    engine::Http* http = HttpClient();
    if (json != nullptr) {
        return http->PostJson(url, *json, RequestOptions(true));
    }
    return http->PostForm(url, {}, RequestOptions(false));
}

// An empty id means no registration has been kept yet, so an id loaded by Init leads to a login
// instead.
void SimpleGameServerManager::RegisterOrLogin() {
    if (playerId.empty()) {
        if (CanSend("registration")) {
            StartRoutine(RegisterRequest());
        }
    } else if (CanSend("login")) {
        StartRoutine(LoginRequest());
    }
}

void SimpleGameServerManager::SavePlayerState(const std::string& jsonPlayerState) {
    if (CanSend("save upload")) {
        // The routine takes the text by value, so its own copy survives the wait even if the
        // caller's string is gone by then.
        StartRoutine(SavePlayerStateRequest(jsonPlayerState));
    }
}

void SimpleGameServerManager::TrackEvent(ServerEvent eventId) {
    if (CanSend("event")) {
        StartRoutine(TrackEventRequest(eventId));
    }
}

void SimpleGameServerManager::AddPurchaseCompleted(const std::string& productId) {
    if (CanSend("purchase")) {
        StartRoutine(AddPurchaseCompletedRequest(productId));
    }
}

// The caller must handle null, which here means switched off, no consent or no HTTP client.
std::shared_ptr<engine::HttpRequest> SimpleGameServerManager::RequestLastSaveDate() const {
    if (!CanSend("last-save request")) {
        return nullptr;
    }
    return HttpClient()->Get(fmt::format("{0}/getLastSaveDate/{1}", ServerUrl(), PathSegment()),
                             RequestOptions(false));
}

std::shared_ptr<engine::HttpRequest> SimpleGameServerManager::RequestSaveAt(
    const std::string& url) const {
    if (!CanSend("save download")) {
        return nullptr;
    }
    // RequestOptions attaches the secret to this GET, so the check has to come before the request
    // is made.
    if (!IsOnServerHost(url)) {
        engine::Log::Warn("game server: a save address off the server's host is not fetched");
        return nullptr;
    }
    return HttpClient()->Get(url, RequestOptions(false));
}

engine::Routine SimpleGameServerManager::RegisterRequest() {
    RegisterPostBodyData body{std::string(AndroidPlatform)};
    std::string json = body.ToJson();
    auto request = Post(fmt::format("{0}/register", ServerUrl()), &json);
    // Counted just around the wait, so PendingRequests has already dropped when the answer is
    // handled.
    ++pending_;
    co_await request;
    --pending_;
    if (AnswerArrived(*request, "registration")) {
        HandleRegisterAnswer(*request);
    }
}

// Nothing is stored until the answer parses, reports no error and carries a usable id. On the
// other paths playerId stays empty, and a later RegisterOrLogin registers again.
void SimpleGameServerManager::HandleRegisterAnswer(const engine::HttpRequest& request) {
    auto answer = ResponseData::FromJson(request.BodyText());
    if (!answer) {
        engine::Log::Debug("game server: registration answer is not JSON");
        return;
    }
    if (!answer->error.empty() || answer->playerId.empty()) {
        engine::Log::Info("game server: registration refused; tried again next run");
        return;
    }
    if (!IsPlausibleId(answer->playerId)) {
        engine::Log::Warn("game server: registration answered an unusable player id");
        return;
    }
    // The id is saved before the secret is examined, so a missing or unusable secret doesn't undo
    // the registration; a later login can still supply one.
    playerId = answer->playerId;
    if (engine::IoSystem* io = engine::IoSystem::Current()) {
        io->prefs().SetString(GameServerPlayerIdKey, playerId);
        io->prefs().Save();
    }
    KeepSecret(answer->secret);
    engine::Log::Info("game server: registered as {}", MaskedId(playerId));
}

// An empty or implausible value leaves the present secret untouched. An accepted one goes into
// later requests at once and into the settings for the next run.
void SimpleGameServerManager::KeepSecret(const std::string& given) {
    if (given.empty()) {
        return;
    }
    if (!IsPlausibleId(given)) {
        engine::Log::Warn("game server: the answer's secret is unusable; not kept");
        return;
    }
    secret = given;
    if (engine::IoSystem* io = engine::IoSystem::Current()) {
        io->prefs().SetString(GameServerSecretKey, secret);
        io->prefs().Save();
    }
}

// A secret already held is never replaced by a login answer. An answer that isn't JSON still
// counts as a login, since only the secret is read from it.
engine::Routine SimpleGameServerManager::LoginRequest() {
    auto request = Post(fmt::format("{0}/login/{1}", ServerUrl(), PathSegment()), nullptr);
    ++pending_;
    co_await request;
    --pending_;
    if (AnswerArrived(*request, "login")) {
        // A player registered before secrets gets its secret with this answer.
        if (auto answer = ResponseData::FromJson(request->BodyText()); answer && secret.empty()) {
            KeepSecret(answer->secret);
        }
        engine::Log::Debug("game server: logged in as {}", MaskedId(playerId));
    }
}

engine::Routine SimpleGameServerManager::SavePlayerStateRequest(std::string jsonPlayerState) {
    SavePlayerStatePostBodyData body{std::move(jsonPlayerState)};
    // Must come before ToJson, so that the body is written with the converted state.
    body.ToBase64();
    std::string json = body.ToJson();
    auto request = Post(fmt::format("{0}/savePlayerState/{1}", ServerUrl(), PathSegment()), &json);
    ++pending_;
    co_await request;
    --pending_;
    AnswerArrived(*request, "save upload");
}

// The event travels as its number: OpenShop ends the URL in "/2". Renumbering the enum would
// therefore change what the server receives.
engine::Routine SimpleGameServerManager::TrackEventRequest(ServerEvent eventId) {
    auto request = Post(fmt::format("{0}/trackEvent/{1}/{2}", ServerUrl(), PathSegment(),
                                    static_cast<int32_t>(eventId)),
                        nullptr);
    ++pending_;
    co_await request;
    --pending_;
    AnswerArrived(*request, "event");
}

engine::Routine SimpleGameServerManager::AddPurchaseCompletedRequest(std::string productId) {
    // The product id comes from the caller, so it is encoded like the player id before it joins
    // the path.
    auto request = Post(fmt::format("{0}/addPurchaseCompleted/{1}/{2}", ServerUrl(), PathSegment(),
                                    engine::Url::EncodeSegment(productId)),
                        nullptr);
    ++pending_;
    co_await request;
    --pending_;
    AnswerArrived(*request, "purchase");
}

}  // namespace game

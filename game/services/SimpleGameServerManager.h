#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class HttpRequest;
struct HttpOptions;
}

namespace game {

// Client of the small game server that keeps a copy of every save and counts
// a few actions. Every request is fire-and-forget; only the registration's
// player id is read back. Off while no server address is set.
class SimpleGameServerManager final : public engine::Component {
public:
    static constexpr std::string_view GameServerPlayerIdKey = "game_server_player_id";
    // The install's secret, kept in the settings beside the id; never shown or logged.
    static constexpr std::string_view GameServerSecretKey = "game_server_secret";
    // Every request for the player carries the secret in this header.
    static constexpr std::string_view SecretHeader = "X-Player-Secret";
    static constexpr std::string_view AndroidPlatform = "Android";
    static constexpr std::string_view AmazonPlatform = "Amazon";
    static constexpr std::string_view iOSPlatform = "iOS";
    static constexpr std::string_view pcPlatform = "PC";
    static constexpr std::string_view EditorPlatform = "Editor";
    static constexpr std::string_view SERVER_PATH = "/server";
    static constexpr double CONNECT_TIMEOUT_SECONDS = 10.0;
    static constexpr double TOTAL_TIMEOUT_SECONDS = 30.0;

    enum class ServerEvent : int32_t {
        InterstitialAds = 0,
        RewardedAds = 1,
        OpenShop = 2,
        AttemptToPurchase = 3,
        None = 4,
    };

    // The game server's address ("http://host:port"), a setting of the run;
    // empty switches the client off. False (and off) for an address that is
    // not a plain http or https origin.
    static bool SetServerAddress(const std::string& address);
    // The address followed by "/server"; empty while off.
    static std::string ServerUrl();
    static bool IsEnabled() { return !ServerUrl().empty(); }
    // True when `url` is on the configured server's own scheme, host and port.
    static bool IsOnServerHost(const std::string& url);
    // A player id as it may appear in the log: its first characters only.
    static std::string MaskedId(std::string_view playerId);

    void Init();
    void RegisterOrLogin();
    void SavePlayerState(const std::string& jsonPlayerState);
    void TrackEvent(ServerEvent eventId);
    void AddPurchaseCompleted(const std::string& productId);
    // GET of the last save's date and address; null while the client is off.
    std::shared_ptr<engine::HttpRequest> RequestLastSaveDate() const;
    // GET of a save the server named (a restore); null while off or for an
    // address off the server's host, where the secret must not go.
    std::shared_ptr<engine::HttpRequest> RequestSaveAt(const std::string& url) const;

    bool Inited() const { return inited; }
    const std::string& PlayerId() const { return playerId; }
    bool HasSecret() const { return !secret.empty(); }
    // Requests started and not yet finished.
    int PendingRequests() const { return pending_; }

protected:
    void Awake() override;

private:
    engine::Routine RegisterRequest();
    engine::Routine LoginRequest();
    engine::Routine SavePlayerStateRequest(std::string jsonPlayerState);
    engine::Routine TrackEventRequest(ServerEvent eventId);
    engine::Routine AddPurchaseCompletedRequest(std::string productId);
    // False (logged at debug level) on a network error or an error status.
    static bool AnswerArrived(const engine::HttpRequest& request, std::string_view what);
    std::shared_ptr<engine::HttpRequest> Post(const std::string& url, const std::string* json);
    engine::HttpOptions RequestOptions(bool json) const;

    bool CanSend(std::string_view what) const;
    std::string PathSegment() const;
    void HandleRegisterAnswer(const engine::HttpRequest& request);
    void KeepSecret(const std::string& given);

    bool inited = false;
    std::string playerId;
    std::string secret;
    int pending_ = 0;
};

}  // namespace game

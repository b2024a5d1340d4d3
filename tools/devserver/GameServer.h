#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace devserver {

// The small game server on 127.0.0.1: registers installs, keeps the last save
// of each player and counts their events and purchases, in SQLite on disk.
// Every id from a request is checked against a strict pattern, every body is
// read through the size limit however it is sent, an upload is stored only when
// it is a complete save record (the game's own rule), and all SQL is
// parameterized. Player ids are 128 bits from the system's secure source, and
// so is each install's secret, which every request for a player must carry in
// the SecretHeader: the id is shown to the player and is not a credential. Only
// a hash of the secret is stored.
// Each connection carries one request and is dropped at its read timeout or its
// time limit, so slow clients cannot take every worker.
class GameServer {
public:
    static constexpr const char* SecretHeader = "X-Player-Secret";

    struct Options {
        std::filesystem::path database;
        // Where clients reach this server, for the save addresses it hands out;
        // empty: "http://127.0.0.1:<bound port>".
        std::string publicBaseUrl;
        size_t maxUploadBytes = 16u * 1024u * 1024u;
        // A client that sends nothing for this long is dropped.
        std::chrono::milliseconds readTimeout{5000};
        // A request, from its connection to its answer, gets this long in all: a
        // client that trickles bytes just under the read timeout cannot hold a
        // worker for good.
        std::chrono::milliseconds requestTimeLimit{10000};
        // Workers that answer requests; slow clients take one each until their
        // limits drop them.
        size_t workerThreads = 64;
    };

    explicit GameServer(Options options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Opens (or creates) the database; false with `error` when it cannot.
    bool Open(std::string* error = nullptr);
    // Binds 127.0.0.1:port (0 picks a free port).
    bool Bind(int port, std::string* error = nullptr);
    int Port() const { return port_; }
    std::string BaseUrl() const;
    // Blocks until Stop().
    void Listen();
    // Open + Bind + Listen on a thread of its own.
    bool Start(int port, std::string* error = nullptr);
    void Stop();

    // "0123...ef": 32 lower-case hex digits, the form this server hands out.
    static bool IsValidPlayerId(std::string_view id);
    // Store product ids: letters, digits, '.', '_' and '-', 1 to 128 of them.
    static bool IsValidProductId(std::string_view id);
    // A new player id: 128 bits from the system's secure source, drawn afresh for
    // each one. Empty when the source fails (the registration then fails).
    static std::string NewPlayerId();

    // Requests answered so far, whatever they asked.
    int RequestCount() const;
    // What is stored, for tests and tools.
    int PlayerCount();
    int SaveUploads(const std::string& playerId);
    std::optional<std::string> LastSave(const std::string& playerId);
    int EventCount(const std::string& playerId, int event);
    int PurchaseCount(const std::string& playerId, const std::string& productId);
    int LoginCount(const std::string& playerId);
    // Connections shut down at their time limit since the start.
    int DroppedForTime() const;

private:
    struct Impl;
    Options options_;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

}  // namespace devserver

#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace devserver {

// Clients that open a request to 127.0.0.1:port and never finish it: each sends
// one byte of an endless header per interval. For the game server's tests and
// bench, which check that such clients cannot hold its workers.
class TrickleClients {
public:
    TrickleClients(int port, int count, std::chrono::milliseconds interval);
    ~TrickleClients();
    TrickleClients(const TrickleClients&) = delete;
    TrickleClients& operator=(const TrickleClients&) = delete;

    int Connected() const { return connected_; }
    // Clients the server has not closed yet.
    int StillOpen() const;
    // Waits until the server has closed every client or `timeout` passes; true
    // when all are closed.
    bool WaitAllClosed(std::chrono::milliseconds timeout) const;
    // Longest time from a client's connect to the server closing it (zero while
    // none was closed).
    std::chrono::milliseconds LongestOpen() const;

private:
    struct Client {
        int fd = -1;
        size_t sent = 0;
        bool closed = false;
        std::chrono::steady_clock::time_point opened;
        std::chrono::steady_clock::duration openFor{};
    };
    void Run();

    std::chrono::milliseconds interval_;
    std::vector<Client> clients_;
    int connected_ = 0;
    mutable std::mutex mutex_;
    std::atomic<bool> quit_{false};
    std::thread thread_;
};

}  // namespace devserver

/*
 * Opens loopback connections that feed a server an HTTP header byte by byte without ending it, and
 * measures how long each is tolerated. The constructor connects them and sends the first byte; a
 * worker thread then sends the rest and marks clients closed. The query methods read that state
 * under the same mutex as the worker.
 */
#include "tools/devserver/TrickleClients.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

namespace devserver {

namespace {

constexpr std::string_view kRequestStart =
    "POST /server/register HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: ";

// Past the fixed text the X-Pad value simply goes on with 'a', so the blank line that would end
// the header is never sent.
char ByteAt(size_t index) {
    return index < kRequestStart.size() ? kRequestStart[index] : 'a';
}

}  // namespace

TrickleClients::TrickleClients(int port, int count, std::chrono::milliseconds interval)
    : interval_(interval) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < count; ++i) {
        Client c;
        c.fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Clients that fail here or in connect are left out, so Connected() can be lower than
        // count.
        if (c.fd < 0) {
            continue;
        }
        if (::connect(c.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(c.fd);
            continue;
        }
        c.opened = std::chrono::steady_clock::now();
        char first = ByteAt(0);
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the process.
        c.sent = ::send(c.fd, &first, 1, MSG_NOSIGNAL) == 1 ? 1 : 0;
        clients_.push_back(c);
        ++connected_;
    }
    // Started last, once clients_ is complete; the vector is not resized afterwards.
    thread_ = std::thread([this] { Run(); });
}

TrickleClients::~TrickleClients() {
    // The worker must be joined before the descriptors are closed, or it could poll a number the
    // system has already reused.
    quit_ = true;
    thread_.join();
    for (Client& c : clients_) {
        ::close(c.fd);
    }
}

void TrickleClients::Run() {
    // Polled in short steps so that a closed client is seen soon after the close.
    const auto step = std::chrono::milliseconds(20);
    auto nextByte = std::chrono::steady_clock::now() + interval_;
    while (!quit_) {
        std::this_thread::sleep_for(step);
        auto now = std::chrono::steady_clock::now();
        bool sendNow = now >= nextByte;
        if (sendNow) {
            // Counted from now, not from the missed deadline, so a late step causes no burst. With
            // 20 ms steps, a 50 ms interval sends roughly every 60 ms.
            nextByte = now + interval_;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        for (Client& c : clients_) {
            if (c.closed) {
                continue;
            }
            pollfd p{c.fd, POLLIN, 0};
            bool gone = false;
            // The zero timeout keeps poll from blocking while the mutex is held.
            if (::poll(&p, 1, 0) > 0) {
                // An answer (a refusal) or the close: either way the server let go.
                char buffer[512];
                (void)::recv(c.fd, buffer, sizeof buffer, MSG_DONTWAIT);
                gone = true;
            }
            if (!gone && sendNow) {
                char byte = ByteAt(c.sent);
                gone = ::send(c.fd, &byte, 1, MSG_NOSIGNAL) != 1;
                ++c.sent;
            }
            if (gone) {
                c.closed = true;
                c.openFor = now - c.opened;
            }
        }
    }
}

int TrickleClients::StillOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(
        std::count_if(clients_.begin(), clients_.end(), [](const Client& c) { return !c.closed; }));
}

bool TrickleClients::WaitAllClosed(std::chrono::milliseconds timeout) const {
    auto end = std::chrono::steady_clock::now() + timeout;
    // StillOpen releases the mutex between checks, so the worker can make progress. With no
    // connected clients the loop is skipped and the result is true.
    while (StillOpen() > 0) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::chrono::milliseconds TrickleClients::LongestOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::chrono::steady_clock::duration longest{};
    for (const Client& c : clients_) {
        if (c.closed) {
            longest = std::max(longest, c.openFor);
        }
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(longest);
}

}  // namespace devserver

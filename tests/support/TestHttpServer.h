#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

// A small HTTP server on 127.0.0.1 (ephemeral port, own thread) serving a
// folder, with failures injected per path for download tests.
class TestHttpServer {
public:
    enum class Failure {
        None,
        Status404,
        Status500,
        Drop,      // headers announce a body, then the connection closes with none of it
        Truncate,  // Content-Length larger than the body sent
        Slow,      // waits `slowSeconds` before answering
        // A poor link: the body goes out in pieces of `trickleBytes`, one every
        // `trickleSeconds`; range requests are honoured.
        Trickle,
        // Half of what was asked for (the body, or the rest a range names), then
        // nothing for `slowSeconds`, then the connection closes.
        Stall,
        // Answers every request whole (200), whatever Range asks for.
        IgnoreRange,
        // A body with no announced length that never ends (until the client
        // stops reading, or 1 GiB).
        Endless,
    };

    explicit TestHttpServer(std::filesystem::path root);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    bool IsRunning() const { return port_ > 0; }
    int Port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by `path` (which starts with '/').
    std::string Url(const std::string& path) const;

    void SetFailure(const std::string& path, Failure failure);
    void ClearFailures();
    void SetSlowSeconds(double seconds) { slowSeconds_ = seconds; }
    void SetTrickle(size_t bytes, double seconds) {
        trickleBytes_ = bytes;
        trickleSeconds_ = seconds;
    }
    // The Range header of the last request for `path`, empty when it had none.
    std::string LastRange(const std::string& path) const;
    // Body bytes sent for `path` so far, over all requests.
    size_t BytesSent(const std::string& path) const;
    // Requests served so far for `path` (failures included).
    int HitCount(const std::string& path) const;
    // Body of the last POST to `path`.
    std::string LastPostBody(const std::string& path) const;
    std::string LastContentType(const std::string& path) const;

private:
    struct Impl;
    Failure FailureFor(const std::string& path) const;

    std::filesystem::path root_;
    std::unique_ptr<Impl> impl_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<double> slowSeconds_{2.0};
    std::atomic<size_t> trickleBytes_{4096};
    std::atomic<double> trickleSeconds_{0.1};
    std::atomic<bool> stopping_{false};
    std::atomic<bool> listenEnded_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Failure> failures_;
    std::map<std::string, int> hits_;
    std::map<std::string, std::string> posts_;
    std::map<std::string, std::string> contentTypes_;
    std::map<std::string, std::string> ranges_;
    std::map<std::string, size_t> sent_;
    void AddSent(const std::string& path, size_t n);
};

}  // namespace testsupport

#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace devserver {

// Serves the files of one folder over HTTP on 127.0.0.1. Request paths are
// checked before they become file paths: nothing outside the folder is served.
class DevServer {
public:
    explicit DevServer(std::filesystem::path root);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Binds 127.0.0.1:port (0 picks a free port); false with `error` when it cannot.
    bool Bind(int port, std::string* error = nullptr);
    int Port() const { return port_; }
    // Blocks until Stop() (from another thread or a signal handler).
    void Listen();
    // Bind + Listen on a thread of its own; Stop() or the destructor ends it.
    bool Start(int port, std::string* error = nullptr);
    void Stop();

    // The file a request path maps to, or nothing when the path would leave the
    // folder, names a folder without an index.html, or is not there.
    static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& root,
                                                        const std::string& requestPath);
    static std::string ContentType(const std::filesystem::path& file);

private:
    struct Impl;
    std::filesystem::path root_;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

}  // namespace devserver

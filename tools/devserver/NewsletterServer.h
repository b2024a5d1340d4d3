#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace devserver {

// A stand-in for the outside newsletter service on 127.0.0.1: subscribe
// (POST "/api/subscribe", form field "email") and the status check (GET
// "/api/checkSubscribe/<address as one percent-encoded segment>"). Addresses
// are kept in SQLite through parameterized SQL and appear in its log only
// masked.
class NewsletterServer {
public:
    struct Options {
        std::filesystem::path database;
        size_t maxBodyBytes = 4096;
    };

    explicit NewsletterServer(Options options);
    ~NewsletterServer();
    NewsletterServer(const NewsletterServer&) = delete;
    NewsletterServer& operator=(const NewsletterServer&) = delete;

    bool Open(std::string* error = nullptr);
    // Binds 127.0.0.1:port (0 picks a free port), opens the database and
    // serves on a thread of its own.
    bool Start(int port, std::string* error = nullptr);
    void Stop();
    int Port() const { return port_; }
    std::string BaseUrl() const;

    // For tests: what is stored, and the service's own unsubscribe (as a
    // reader's unsubscribe link would do).
    bool IsSubscribed(const std::string& email);
    int SubscriberCount();
    bool Unsubscribe(const std::string& email);
    // Requests served, and the raw target of the last status check.
    int SubscribeRequests() const;
    int CheckRequests() const;
    std::string LastCheckTarget() const;

private:
    struct Impl;
    Options options_;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

}  // namespace devserver

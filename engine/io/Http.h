#pragma once

#include "engine/io/HttpRequest.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Reachability;

// HTTP(S) and file:// requests on libcurl's multi interface. No threads: the
// frame loop calls Step() once a frame and requests finish there.
class Http {
public:
    using FormFields = std::vector<std::pair<std::string, std::string>>;

    // Requests fail with HttpError::Offline while `reachability` is off.
    explicit Http(Reachability* reachability = nullptr);
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    std::shared_ptr<HttpRequest> Get(std::string url, HttpOptions options = {});
    // The body streams to a temporary file beside `target`, which replaces
    // `target` once complete and 2xx; a failed download leaves any old file
    // untouched and no temporary file behind.
    std::shared_ptr<HttpRequest> GetToFile(std::string url, std::filesystem::path target,
                                           HttpOptions options = {});
    std::shared_ptr<HttpRequest> PostForm(std::string url, const FormFields& fields,
                                          HttpOptions options = {});
    std::shared_ptr<HttpRequest> PostJson(std::string url, std::string json,
                                          HttpOptions options = {});

    // Once a frame: moves transfers on, updates progress, finishes what ended.
    void Step();
    // For headless runs and tests: sleeps until a transfer has something to do
    // or `timeoutMs` passed.
    void WaitForActivity(int timeoutMs);
    // For headless runs: moves the transfers on until none is still moving or
    // `timeoutMs` passed; what ended is finished by the next Step, so a request
    // takes the same frames over http:// as over file://. True when none is left.
    bool Settle(int timeoutMs);

    size_t ActiveCount() const;
    void CancelAll();

private:
    friend class HttpRequest;
    struct Impl;

    std::shared_ptr<HttpRequest> Start(std::shared_ptr<HttpRequest> request);
    // Takes a running request off curl; it stays unfinished.
    void Release(HttpRequest& request);
    // curl's body callback: keeps or writes the bytes; 0 stops the transfer.
    static size_t ReceiveBody(char* data, size_t size, size_t count, void* user);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

/*
 * Answers GET and POST through one handler, which records the request, looks up the failure set
 * for its path and then serves the file, whole or spoilt in the chosen way. It runs on the server
 * library's threads while the test uses the setters and counters from its own, so the maps are
 * guarded by mutex_ and the timing values are atomics. Most spoilt bodies come from provider
 * callbacks, which the library calls repeatedly with the offset reached so far. Waits inside a
 * response watch stopping_, so the destructor need not sit out a long delay.
 */
#include "tests/support/TestHttpServer.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace testsupport {

// Keeps the httplib types out of the header, so tests including it do not need the library.
struct TestHttpServer::Impl {
    httplib::Server server;
};

namespace {

bool IsInside(const std::string& path) {
    // Accepts "/a/b.json" and refuses "/../b.json". The test is on the plain text, so a name such
    // as "/a..b" is refused too.
    return path.find("..") == std::string::npos && !path.empty() && path[0] == '/';
}

bool ReadFile(const std::filesystem::path& path, std::string& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    // An empty file counts as read: inserting nothing marks ss as failed, not in.
    return static_cast<bool>(in) || in.eof();
}

}  // namespace

TestHttpServer::TestHttpServer(std::filesystem::path root)
    : root_(std::move(root)), impl_(std::make_unique<Impl>()) {
    auto& server = impl_->server;
    // One request per connection, so no connection stays open waiting for a second one.
    server.set_keep_alive_max_count(1);

    auto handle = [this](const httplib::Request& req, httplib::Response& res) {
        {
            // The lock ends with this block. FailureFor and AddSent take the same non-recursive
            // mutex, so calling them while holding it would deadlock.
            std::lock_guard lock(mutex_);
            ++hits_[req.path];
            ranges_[req.path] = req.get_header_value("Range");
            if (req.method == "POST") {
                posts_[req.path] = req.body;
                contentTypes_[req.path] = req.get_header_value("Content-Type");
            }
        }
        // Read once per request: a later SetFailure affects the next request, not one already
        // being answered.
        Failure failure = FailureFor(req.path);
        switch (failure) {
            case Failure::Status404:
                res.status = 404;
                res.set_content("not found", "text/plain");
                return;
            case Failure::Status500:
                res.status = 500;
                res.set_content("server error", "text/plain");
                return;
            case Failure::Slow: {
                auto until = std::chrono::steady_clock::now() +
                             std::chrono::duration<double>(slowSeconds_.load());
                // Sleeps in short slices to notice stopping_ soon. Afterwards the request is
                // served normally.
                while (std::chrono::steady_clock::now() < until && !stopping_) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                break;
            }
            default:
                break;
        }
        std::string body;
        // A POST needs no file, and the modes below then act on its "ok" body. For a GET the
        // leading slash is cut off, since joining an absolute path to root_ would replace root_.
        if (req.method == "POST") {
            body = "ok";
        } else if (!IsInside(req.path) || !ReadFile(root_ / req.path.substr(1), body)) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        // The providers run after this handler has returned, so they hold the path by value and
        // the body through a shared pointer.
        const std::string path = req.path;
        if (failure == Failure::Trickle) {
            // The library cuts the provider's output to the asked range itself.
            auto shared = std::make_shared<std::string>(std::move(body));
            res.set_content_provider(
                shared->size(), "application/octet-stream",
                [this, shared, path](size_t offset, size_t length, httplib::DataSink& sink) {
                    // The wait comes before each piece. With the defaults a 10000-byte body goes
                    // out as 4096, 4096 and 1808 bytes and takes at least 0.3 s.
                    size_t n = std::min(length, trickleBytes_.load());
                    auto until = std::chrono::steady_clock::now() +
                                 std::chrono::duration<double>(trickleSeconds_.load());
                    while (std::chrono::steady_clock::now() < until && !stopping_) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    }
                    if (stopping_ || !sink.write(shared->data() + offset, n)) {
                        return false;
                    }
                    AddSent(path, n);
                    return true;
                });
            return;
        }
        if (failure == Failure::Stall) {
            auto shared = std::make_shared<std::string>(std::move(body));
            // Half of what was asked for: of the whole body, or of the rest a range names.
            auto stop = std::make_shared<size_t>(std::string::npos);
            res.set_content_provider(
                shared->size(), "application/octet-stream",
                [this, shared, stop, path](size_t offset, size_t, httplib::DataSink& sink) {
                    // Fixed on the first call only, when offset is where the answer begins. For
                    // "bytes=600-" of 1000 bytes it becomes 800, so 600 to 799 are sent.
                    // Recomputing it later would move the stopping point along with the offset.
                    if (*stop == std::string::npos) {
                        *stop = offset + (shared->size() - offset) / 2;
                    }
                    if (offset < *stop) {
                        sink.write(shared->data() + offset, *stop - offset);
                        AddSent(path, *stop - offset);
                        return true;
                    }
                    // Reached on the next call, once offset equals *stop. Returning false after
                    // the wait gives up the response with bytes still owed.
                    auto until = std::chrono::steady_clock::now() +
                                 std::chrono::duration<double>(slowSeconds_.load());
                    while (std::chrono::steady_clock::now() < until && !stopping_) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    }
                    return false;
                });
            return;
        }
        if (failure == Failure::Endless) {
            res.status = 200;
            // The requested file must exist, or the 404 above has already answered, but its
            // content is not used. A run of '{' never forms a complete JSON document. The cap is
            // reached after 16384 chunks of 65536 bytes.
            auto chunk = std::make_shared<std::string>(65536, '{');
            res.set_chunked_content_provider(
                "application/json", [this, chunk, path](size_t offset, httplib::DataSink& sink) {
                    if (stopping_ || offset >= (size_t{1} << 30)) {
                        return false;
                    }
                    if (!sink.write(chunk->data(), chunk->size())) {
                        return false;
                    }
                    AddSent(path, chunk->size());
                    return true;
                });
            return;
        }
        if (failure == Failure::IgnoreRange) {
            // Chunked and 200: the library applies no range to it.
            res.status = 200;
            auto shared = std::make_shared<std::string>(std::move(body));
            res.set_chunked_content_provider(
                "application/octet-stream",
                [this, shared, path](size_t offset, httplib::DataSink& sink) {
                    // done() ends the chunked body properly, so the client sees a complete answer.
                    // A body of 40000 bytes takes pieces of 16384, 16384 and 7232.
                    if (offset >= shared->size()) {
                        sink.done();
                        return true;
                    }
                    size_t n = std::min<size_t>(16384, shared->size() - offset);
                    sink.write(shared->data() + offset, n);
                    AddSent(path, n);
                    return true;
                });
            return;
        }
        if (failure == Failure::Drop || failure == Failure::Truncate) {
            // Announce the whole body, send less, then give up: the server closes.
            size_t sent = failure == Failure::Drop ? 0 : body.size() / 2;
            // For a 100-byte body 116 bytes are announced; Drop sends none and Truncate 50. The
            // extra 16 leave the answer short even for an empty file. Both sizes are taken before
            // body is moved from.
            size_t announced = body.size() + 16;
            auto shared = std::make_shared<std::string>(std::move(body));
            res.set_content_provider(
                announced, "application/octet-stream",
                [this, shared, sent, path](size_t offset, size_t, httplib::DataSink& sink) {
                    if (offset < sent) {
                        sink.write(shared->data() + offset, sent - offset);
                        AddSent(path, sent - offset);
                        return true;
                    }
                    return false;
                });
            return;
        }
        // The library answers a range itself from the whole body, with 206 as long
        // as no status is set here.
        size_t from = 0;
        // For "bytes=40-" of 100 bytes, from is 40 and 60 are counted; a start past the end is
        // clamped and counts 0. A suffix range such as "bytes=-10" has a negative first and takes
        // the other branch, as do requests with no range or several.
        if (req.ranges.size() == 1 && req.ranges[0].first >= 0) {
            from = std::min(body.size(), static_cast<size_t>(req.ranges[0].first));
        } else {
            res.status = 200;
        }
        // Counted before the library sends the body, so BytesSent can run ahead of what the client
        // has received.
        AddSent(path, body.size() - from);
        res.set_content(body, "application/octet-stream");
    };
    server.Get(".*", handle);
    server.Post(".*", handle);

    // Binding here, before the thread starts, makes the port known by the time the constructor
    // returns.
    port_ = server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        // Makes IsRunning() false. No thread is started, which the destructor allows for with
        // joinable().
        port_ = 0;
        return;
    }
    thread_ = std::thread([this] {
        impl_->server.listen_after_bind();
        // Lets the wait below end at once if listening fails, without using up its 5 seconds.
        listenEnded_ = true;
    });
    // stop() only works once the accept loop runs; wait for it (bounded).
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!impl_->server.is_running() && !listenEnded_ &&
           std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TestHttpServer::~TestHttpServer() {
    // Set before stop() so that responses in a wait give up early. The join must finish before the
    // members go, because the handler uses them through `this`.
    stopping_ = true;
    impl_->server.stop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::string TestHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void TestHttpServer::SetFailure(const std::string& path, Failure failure) {
    std::lock_guard lock(mutex_);
    // Each path has one mode, and a new one replaces the old; None restores normal serving. The
    // key must equal the request's path exactly, without a query string.
    failures_[path] = failure;
}

void TestHttpServer::ClearFailures() {
    std::lock_guard lock(mutex_);
    // Hit counts, sent bytes and recorded requests are kept.
    failures_.clear();
}

TestHttpServer::Failure TestHttpServer::FailureFor(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = failures_.find(path);
    return it == failures_.end() ? Failure::None : it->second;
}

// Takes the lock itself, so it must be called without mutex_ held.
void TestHttpServer::AddSent(const std::string& path, size_t n) {
    std::lock_guard lock(mutex_);
    sent_[path] += n;
}

std::string TestHttpServer::LastRange(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = ranges_.find(path);
    // An empty result also means the path was never requested; HitCount tells the two apart.
    return it == ranges_.end() ? std::string() : it->second;
}

size_t TestHttpServer::BytesSent(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = sent_.find(path);
    return it == sent_.end() ? 0 : it->second;
}

int TestHttpServer::HitCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

std::string TestHttpServer::LastPostBody(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = posts_.find(path);
    return it == posts_.end() ? std::string() : it->second;
}

std::string TestHttpServer::LastContentType(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = contentTypes_.find(path);
    // Recorded for POST requests only, so a GET leaves the earlier value in place.
    return it == contentTypes_.end() ? std::string() : it->second;
}

}  // namespace testsupport

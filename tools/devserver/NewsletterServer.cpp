/*
 * Runs a small loopback HTTP service that records newsletter subscribers in SQLite and reports
 * whether an address is among them. Start opens the database, binds the port and hands the accept
 * loop to a thread, so the handlers registered in the constructor run on the library's threads
 * while the owner calls the query methods from its own. One mutex guards the subscriber queries
 * and the last recorded target; the two request counters are atomics instead. Stop ends the loop
 * and joins the thread, and the destructor runs it before the connection is closed.
 */
#include "tools/devserver/NewsletterServer.h"

#include "engine/core/Log.h"
#include "game/rewards/news/NewsletterService.h"
#include "game/rewards/news/NewsletterWindow.h"
#include "tools/devserver/SqlStatement.h"

#include <httplib.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

namespace devserver {
namespace {

// NOCASE on the key makes addresses that differ only in ASCII letter case one row, for the
// conflict check as well as for lookups and deletes.
constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS subscribers (
    email TEXT PRIMARY KEY COLLATE NOCASE,
    subscribed_at INTEGER NOT NULL
);
)SQL";

constexpr std::string_view kCheckPrefix = "/api/checkSubscribe/";

void Answer(httplib::Response& res, int status, const std::string& state,
            const std::string& message, const std::string& email) {
    nlohmann::ordered_json j;
    j["status"] = state;
    j["message"] = message;
    j["email"] = email;
    res.status = status;
    res.set_content(j.dump(), "application/json; charset=utf-8");
}

int Hex(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    // The cast to unsigned char keeps tolower defined for bytes above 0x7F, which are negative
    // where char is signed.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// One percent-encoded path segment; nothing for a raw '/', '?' or '#', or a
// broken escape.
std::optional<std::string> DecodeSegment(std::string_view raw) {
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '/' || c == '?' || c == '#') {
            return std::nullopt;
        }
        if (c != '%') {
            out.push_back(c);
            continue;
        }
        // Both digits must lie inside the segment: "%4" stops here because 0 + 2 >= 2, while "%41"
        // has size 3 and goes on.
        if (i + 2 >= raw.size()) {
            return std::nullopt;
        }
        const int hi = Hex(raw[i + 1]);
        const int lo = Hex(raw[i + 2]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        // "%40" gives 4 * 16 + 0 = 64, which is '@'. Only raw characters are tested above, so an
        // escaped "%2F" still decodes to '/' and is kept.
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return out;
}

// The form field "email" of an x-www-form-urlencoded body.
std::optional<std::string> FormEmail(const std::string& body) {
    httplib::Params params;
    httplib::detail::parse_query_text(body, params);
    auto it = params.find("email");
    if (it == params.end()) {
        return std::nullopt;
    }
    return it->second;
}

}  // namespace

struct NewsletterServer::Impl {
    httplib::Server server;
    std::thread thread;
    mutable std::mutex mutex;
    sqlite3* db = nullptr;
    std::atomic<int> subscribes{0};
    std::atomic<int> checks{0};
    std::string lastCheckTarget;

    ~Impl() {
        if (db != nullptr) {
            sqlite3_close(db);
        }
    }

    // The caller must already hold the mutex, which is not recursive. A statement that could not
    // be prepared steps to SQLITE_ERROR and so reads as not subscribed.
    bool Has(const std::string& email) {
        Statement s(db, "SELECT 1 FROM subscribers WHERE email = ?1");
        s.Bind(1, email);
        return s.Step() == SQLITE_ROW;
    }
};

NewsletterServer::NewsletterServer(Options options)
    : options_(std::move(options)), impl_(std::make_unique<Impl>()) {
    httplib::Server& server = impl_->server;
    server.set_payload_max_length(options_.maxBodyBytes);
    server.set_keep_alive_timeout(1);
    // The handlers keep a plain pointer to Impl. The server that stores them is a member of the
    // same Impl, so they do not outlive it.
    Impl* impl = impl_.get();

    server.Post("/api/subscribe", [impl](const httplib::Request& req, httplib::Response& res) {
        // Counted before validation, so refused addresses are included.
        ++impl->subscribes;
        std::optional<std::string> email = FormEmail(req.body);
        if (!email || !game::NewsletterWindow::IsEmailValid(*email)) {
            Answer(res, 400, "error", "not an e-mail address", "");
            return;
        }
        std::lock_guard<std::mutex> lock(impl->mutex);
        // Subscribing again hits the conflict clause: the first subscribed_at stays, the statement
        // still ends with SQLITE_DONE and the client gets 200 as before.
        Statement s(impl->db,
                    "INSERT INTO subscribers (email, subscribed_at) VALUES (?1, ?2) "
                    "ON CONFLICT(email) DO NOTHING");
        s.Bind(1, *email).Bind(2, static_cast<int64_t>(std::time(nullptr)));
        if (!s.Run()) {
            Answer(res, 500, "error", "not stored", "");
            return;
        }
        engine::Log::Info("newsletter service: subscribed {}",
                          game::NewsletterService::MaskedEmail(*email));
        Answer(res, 200, "ok", "subscribed", *email);
    });

    server.Get(R"(/api/checkSubscribe/.*)",
               [impl](const httplib::Request& req, httplib::Response& res) {
                   ++impl->checks;
                   // The raw target, before the library decodes it: the address must be
                   // exactly one segment.
                   std::string target = req.target;
                   {
                       // The inner scope releases the mutex before it is locked again below;
                       // holding it on would deadlock. The target is stored before it is checked,
                       // so malformed ones can be inspected too.
                       std::lock_guard<std::mutex> lock(impl->mutex);
                       impl->lastCheckTarget = target;
                   }
                   std::optional<std::string> email;
                   // The route matches the decoded path, but the prefix is tested on the raw
                   // target, so a request with an escape inside the prefix itself is answered with
                   // 400. A query string is still attached here, and its '?' makes DecodeSegment
                   // refuse it.
                   if (target.rfind(kCheckPrefix, 0) == 0) {
                       email = DecodeSegment(std::string_view(target).substr(kCheckPrefix.size()));
                   }
                   if (!email || email->empty()) {
                       Answer(res, 400, "error", "one address as one path segment", "");
                       return;
                   }
                   std::lock_guard<std::mutex> lock(impl->mutex);
                   // "ok" with an empty message: the address is not (or no longer) subscribed.
                   Answer(res, 200, "ok", impl->Has(*email) ? "subscribed" : "", *email);
               });
}

NewsletterServer::~NewsletterServer() {
    Stop();
}

// Returns at once when the database is already open, so it can be called before Start, which calls
// it again.
bool NewsletterServer::Open(std::string* error) {
    if (impl_->db != nullptr) {
        return true;
    }
    std::error_code ec;
    if (options_.database.has_parent_path()) {
        std::filesystem::create_directories(options_.database.parent_path(), ec);
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(options_.database.string().c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    char* message = nullptr;
    if (rc == SQLITE_OK) {
        // Waits up to two seconds for a lock held by another connection instead of failing at
        // once.
        sqlite3_busy_timeout(db, 2000);
        rc = sqlite3_exec(db, kSchema, nullptr, nullptr, &message);
    }
    if (rc != SQLITE_OK) {
        // The text has to be built before the cleanup below, because sqlite3_errmsg reads from the
        // handle. SQLite usually hands out a handle even when opening fails, so it is closed here
        // as well; both cleanup calls accept null.
        if (error != nullptr) {
            *error = "cannot open " + options_.database.string() + ": " +
                     (message != nullptr ? message : sqlite3_errmsg(db));
        }
        sqlite3_free(message);
        sqlite3_close(db);
        return false;
    }
    // Set only after the schema has run, so a non-null db means the table exists.
    impl_->db = db;
    return true;
}

bool NewsletterServer::Start(int port, std::string* error) {
    if (!Open(error)) {
        return false;
    }
    // Binding happens on the caller's thread, so a port in use is reported through the return
    // value and port_ is known before serving begins.
    if (port == 0) {
        port_ = impl_->server.bind_to_any_port("127.0.0.1");
    } else {
        port_ = impl_->server.bind_to_port("127.0.0.1", port) ? port : -1;
    }
    if (port_ <= 0) {
        if (error != nullptr) {
            *error = "cannot bind 127.0.0.1:" + std::to_string(port);
        }
        port_ = 0;
        return false;
    }
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    // The accept loop starts on the other thread; this polls for it up to 500 * 2 ms, about one
    // second.
    for (int i = 0; i < 500 && !impl_->server.is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A second call, or one without a started thread, skips the join. The mutex is not taken here,
// since a handler that is still running may need it to finish.
void NewsletterServer::Stop() {
    impl_->server.stop();
    if (impl_->thread.joinable()) {
        impl_->thread.join();
    }
}

std::string NewsletterServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

bool NewsletterServer::IsSubscribed(const std::string& email) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->db != nullptr && impl_->Has(email);
}

int NewsletterServer::SubscriberCount() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->db == nullptr) {
        return 0;
    }
    Statement s(impl_->db, "SELECT COUNT(*) FROM subscribers");
    return s.Step() == SQLITE_ROW ? static_cast<int>(s.Int(0)) : 0;
}

bool NewsletterServer::Unsubscribe(const std::string& email) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->db == nullptr) {
        return false;
    }
    Statement s(impl_->db, "DELETE FROM subscribers WHERE email = ?1");
    s.Bind(1, email);
    // The delete also succeeds when no row matches, so the change count decides the result. It
    // must be read under the same lock, before another handler's insert replaces it.
    return s.Run() && sqlite3_changes(impl_->db) > 0;
}

int NewsletterServer::SubscribeRequests() const {
    return impl_->subscribes.load();
}

int NewsletterServer::CheckRequests() const {
    return impl_->checks.load();
}

std::string NewsletterServer::LastCheckTarget() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->lastCheckTarget;
}

}  // namespace devserver

/*
 * Answers a small HTTP API over one SQLite database. The constructor only registers the routes;
 * Open must then set up the database before Listen runs, because the handlers use the handle
 * without checking it, and Bind must come before Listen too. A request goes from a worker through
 * the id pattern and body checks, then takes dbMutex, passes the secret check where its route has
 * one, and runs its SQL under that same lock. Meanwhile a watchdog thread, started by Bind, shuts
 * down connections that stay open too long. The counting methods read the same tables under the
 * same mutex.
 */
#include "tools/devserver/GameServer.h"
#include "tools/devserver/SqlStatement.h"

#include "engine/core/Log.h"
#include "engine/io/Base64.h"
#include "game/save/SaveData.h"
#include "game/save/SaveFile.h"

#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace devserver {

namespace {

constexpr const char* kSecretHeader = GameServer::SecretHeader;

// Run at each Open, so every statement must be harmless on a database that already has its tables.
// IF NOT EXISTS leaves an existing table as it is, which is why a column added here also needs an
// ALTER TABLE step in Open. A NULL secret_hash means the player has no secret yet. saves and
// events hold one row per key and count upwards, while purchases has no key and keeps repeats as
// separate rows.
constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS players (
    id TEXT PRIMARY KEY,
    platform TEXT NOT NULL,
    created_at TEXT NOT NULL,
    logins INTEGER NOT NULL DEFAULT 0,
    secret_hash TEXT
);
CREATE TABLE IF NOT EXISTS saves (
    player_id TEXT PRIMARY KEY REFERENCES players(id),
    state TEXT NOT NULL,
    saved_at TEXT NOT NULL,
    uploads INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS events (
    player_id TEXT NOT NULL REFERENCES players(id),
    event INTEGER NOT NULL,
    count INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (player_id, event)
);
CREATE TABLE IF NOT EXISTS purchases (
    player_id TEXT NOT NULL REFERENCES players(id),
    product_id TEXT NOT NULL,
    at TEXT NOT NULL
);
)SQL";

// UTC in a fixed width of 20 characters, so comparing two of these texts as strings also compares
// their times. gmtime_r fills the local tm, so threads calling this share no buffer.
std::string NowText() {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

void Answer(httplib::Response& res, int status, const std::string& playerId,
            const std::string& error, const std::string& secret = {}) {
    // ordered_json writes the keys in the order they are set. The secret key is left out
    // altogether when there is none to hand out, so its presence in an answer means that a new
    // secret was issued.
    nlohmann::ordered_json j;
    j["playerId"] = playerId;
    j["error"] = error;
    if (!secret.empty()) {
        j["secret"] = secret;
    }
    res.status = status;
    res.set_content(j.dump(), "application/json; charset=utf-8");
}

// Only a hash of each install's secret is stored: the database alone lets no
// one act as a player.
std::string SecretHash(const std::string& secret) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A failed digest gives an empty string instead of a partial hash.
    if (EVP_Digest(secret.data(), secret.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    // Two digits per byte, high half first: 0xa7 becomes "a7". The 32 bytes of SHA-256 therefore
    // give 64 characters.
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 15u]);
    }
    return hex;
}

// POST handlers get the body read here, through a limit that holds for every way
// of sending it: the Content-Length check of the library misses chunked bodies
// and bodies that end with the connection.
using BodyHandler =
    std::function<void(const httplib::Request&, httplib::Response&, const std::string&)>;

// Registers a POST route whose handler runs only once the whole body has arrived within the limit;
// otherwise the answer is sent here and the handler is not called. Routes that ignore their body
// go through this as well, so the limit holds for them too.
void PostWithBody(httplib::Server& server, size_t limit, const std::string& pattern,
                  BodyHandler handler) {
    server.Post(pattern, [limit, handler = std::move(handler)](
                             const httplib::Request& req, httplib::Response& res,
                             const httplib::ContentReader& reader) {
        std::string body;
        bool tooLarge = false;
        bool read = reader([&](const char* data, size_t length) {
            // Compares the chunk with the room left, which can neither overflow nor go below zero.
            // With a limit of 10 and 7 bytes held, 3 are left: a chunk of 3 fits exactly and a
            // chunk of 4 is refused before it is appended.
            if (length > limit - std::min(limit, body.size())) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return true;
        });
        // Must come before the check of read: stopping the reader makes read false as well, and
        // the client would get 400 instead of 413. The library may also have set 413 itself from
        // the Content-Length, and that case gets the same JSON answer here.
        if (tooLarge || res.status == 413) {
            Answer(res, 413, "", "the body is larger than " + std::to_string(limit) + " bytes");
            return;
        }
        if (!read) {
            Answer(res, 400, "", "the body could not be read");
            return;
        }
        handler(req, res, body);
    });
}

// httplib has a timeout between reads but none for a whole request, and no
// hook between its accept and its worker. So a watchdog looks at this process's
// open sockets: one accepted on the server's port and open past the time limit
// is shut down, which ends the worker's blocking read at once.
class ConnectionWatchdog {
public:
    ConnectionWatchdog(int port, std::chrono::milliseconds limit)
        : port_(port), limit_(limit), thread_([this] { Run(); }) {}
    // quit_ is set under the mutex that Run holds while it scans, so this waits for a running scan
    // to finish. The join has to come before the members go away, since the thread uses them.
    ~ConnectionWatchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    int Dropped() const { return dropped_.load(); }

private:
    // What is remembered of one connection between scans. The clock starts when a scan first sees
    // the socket, not at the accept. dropped stays set while the worker has yet to close the
    // socket, so it is shut down and counted once. present is worked out anew in each scan.
    struct Seen {
        std::chrono::steady_clock::time_point first;
        bool dropped = false;
        bool present = false;
    };

    // The socket's inode when `fd` is a connection accepted on our port.
    std::optional<ino_t> AcceptedHere(int fd) const {
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) {
            return std::nullopt;
        }
        // The listening socket has the same local port as the connections accepted from it.
        // Without this test it would pass for a very old connection and be shut down, ending the
        // server.
        int listening = 0;
        socklen_t size = sizeof listening;
        if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || listening) {
            return std::nullopt;
        }
        // The local port is what tells the two ends apart: a client in this same process has the
        // server's port as its peer and another port as its own, so it is left alone. The family
        // is checked before the cast, because sin_port only has meaning for an IPv4 address.
        sockaddr_storage local{};
        socklen_t length = sizeof local;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
            local.ss_family != AF_INET ||
            ntohs(reinterpret_cast<sockaddr_in*>(&local)->sin_port) != port_) {
            return std::nullopt;
        }
        return st.st_ino;
    }

    // One pass over the process's open descriptors: mark each known connection as absent, mark the
    // ones found as present, shut down those past the limit, then forget the ones still absent.
    void Scan() {
        auto now = std::chrono::steady_clock::now();
        for (auto& [inode, seen] : seen_) {
            seen.present = false;
        }
        // Linux lists a process's open descriptors in this folder. If it cannot be opened the pass
        // ends here, and the known connections keep their start times for the next one.
        DIR* dir = ::opendir("/proc/self/fd");
        if (dir == nullptr) {
            return;
        }
        const int own = ::dirfd(dir);
        while (dirent* entry = ::readdir(dir)) {
            char* end = nullptr;
            long fd = std::strtol(entry->d_name, &end, 10);
            // Skips "." and "..", which are not numbers, and the descriptor that readdir itself is
            // using.
            if (end == entry->d_name || *end != '\0' || fd == own) {
                continue;
            }
            auto inode = AcceptedHere(static_cast<int>(fd));
            if (!inode) {
                continue;
            }
            // try_emplace leaves a known entry untouched, so the time of the first sighting
            // survives later scans. Only a new inode gets the current time.
            auto [it, fresh] = seen_.try_emplace(*inode, Seen{now});
            it->second.present = true;
            // The inode is read again just before the shutdown, because a worker may have closed
            // the descriptor since the first look and its number may now name another socket. It
            // is shut down and not closed: the worker still owns the descriptor, and closing it
            // here would free the number under its hands.
            if (!it->second.dropped && now - it->second.first >= limit_ &&
                AcceptedHere(static_cast<int>(fd)) == inode) {
                ::shutdown(static_cast<int>(fd), SHUT_RDWR);
                it->second.dropped = true;
                ++dropped_;
                engine::Log::Info("gameserver: dropped a connection past its time limit");
            }
        }
        ::closedir(dir);
        // Forgets sockets that are gone, which keeps the map as small as the set of open
        // connections and gives an inode number that comes back later a fresh clock.
        std::erase_if(seen_, [](const auto& item) { return !item.second.present; });
    }

    // Scans about every 50 ms, so a connection ends a little after its limit: with 10000 ms, one
    // first seen 50 ms after its accept is shut down by the first scan at 10050 ms or later. An
    // early wake-up only means an early scan. The mutex is released during the wait alone.
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!quit_) {
            wake_.wait_for(lock, std::chrono::milliseconds(50));
            if (!quit_) {
                Scan();
            }
        }
    }

    const int port_;
    const std::chrono::milliseconds limit_;
    // Keyed by inode and not by descriptor number: the system gives a freed number to the next
    // socket at once, and a new connection would then inherit the age of the old one. Only the
    // watchdog thread touches this map.
    std::map<ino_t, Seen> seen_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    // Atomic because Dropped() reads it from other threads without taking the mutex.
    std::atomic<int> dropped_{0};
    // Declared last so that it is initialised last: Run starts at once and uses every member
    // above.
    std::thread thread_;
};

}  // namespace

struct GameServer::Impl {
    httplib::Server server;
    std::unique_ptr<ConnectionWatchdog> watchdog;
    std::thread thread;
    std::atomic<int> requests{0};
    // Held from the secret check to the end of the write it permits, so no other request changes
    // the player in between. It is not recursive: code that holds it must not call Count. Open
    // sets db without it and therefore has to finish before requests are served.
    std::mutex dbMutex;
    sqlite3* db = nullptr;

    // Runs before the members are destroyed. ~GameServer has by then called Stop and joined the
    // thread from Start, so no handler on it still uses the handle.
    ~Impl() {
        if (db != nullptr) {
            sqlite3_close(db);
        }
    }

    enum class Access { Granted, UnknownPlayer, NoSecretYet, Refused };

    // A request acts for a player only with that install's secret in its
    // header; the player id, which the settings window shows, is not enough.
    // Called with dbMutex held.
    Access CheckSecret(const std::string& id, const httplib::Request& req) {
        Statement s(db, "SELECT secret_hash FROM players WHERE id = ?1");
        s.Bind(1, id);
        if (s.Step() != SQLITE_ROW) {
            return Access::UnknownPlayer;
        }
        // Tested before the text is read, so a player without a secret is told apart from one
        // whose secret does not match.
        if (sqlite3_column_type(s.raw(), 0) == SQLITE_NULL) {
            return Access::NoSecretYet;
        }
        std::string stored = s.Text(0);
        std::string given = SecretHash(req.get_header_value(kSecretHeader));
        // The lengths are compared first because CRYPTO_memcmp reads stored.size() bytes from both
        // sides. Its running time does not depend on where the two differ, unlike an ordinary
        // string comparison. A request without the header is refused whatever the hashes say.
        if (!req.has_header(kSecretHeader) || given.size() != stored.size() ||
            CRYPTO_memcmp(given.data(), stored.data(), stored.size()) != 0) {
            return Access::Refused;
        }
        return Access::Granted;
    }

    // Answers the refusal and returns false unless the request may act for `id`.
    bool Allowed(const std::string& id, const httplib::Request& req, httplib::Response& res) {
        // The caller must hold dbMutex, as CheckSecret requires. After a false the response is
        // already filled in, so the caller just returns.
        switch (CheckSecret(id, req)) {
            case Access::Granted:
                return true;
            case Access::UnknownPlayer:
                Answer(res, 404, "", "unknown player");
                return false;
            case Access::NoSecretYet:
                // A player registered before secrets existed gets one at its next login;
                // until then nothing is read or written for it.
                Answer(res, 403, "", "log in first");
                return false;
            case Access::Refused:
                break;
        }
        Answer(res, 403, "", "wrong secret");
        return false;
    }

    bool StoreSecret(const std::string& id, const std::string& secret) {
        Statement s(db, "UPDATE players SET secret_hash = ?2 WHERE id = ?1");
        s.Bind(1, id).Bind(2, SecretHash(secret));
        return s.Run();
    }
    // Reads a single number and takes dbMutex itself. The arguments are bound as text in order,
    // and SQLite numbers its parameters from 1, hence i + 1. No matching row gives 0, so an
    // unknown player and a count of zero look the same to the caller.
    int Count(const char* sql, const std::vector<std::string>& args) {
        std::lock_guard<std::mutex> lock(dbMutex);
        Statement s(db, sql);
        for (size_t i = 0; i < args.size(); ++i) {
            s.Bind(static_cast<int>(i + 1), args[i]);
        }
        return s.Step() == SQLITE_ROW ? static_cast<int>(s.Int(0)) : 0;
    }
};

GameServer::GameServer(Options options)
    : options_(std::move(options)), impl_(std::make_unique<Impl>()) {
    httplib::Server& server = impl_->server;
    server.set_payload_max_length(options_.maxUploadBytes);
    // One request per connection: the time limit then is the request's.
    server.set_keep_alive_max_count(1);
    server.set_keep_alive_timeout(1);
    server.set_read_timeout(options_.readTimeout);
    server.set_write_timeout(options_.readTimeout);
    // A pool without threads would never answer, so a setting of 0 becomes 1. The library takes
    // ownership of the pool that the factory returns.
    const size_t workers = std::max<size_t>(1, options_.workerThreads);
    server.new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    // The callbacks keep this plain pointer. It stays valid for them because the server that holds
    // them is itself a member of Impl.
    Impl* impl = impl_.get();
    const size_t limit = options_.maxUploadBytes;
    // The library calls the logger once a request has been answered, refusals included. Relaxed
    // order is enough, since no other data depends on the counter.
    server.set_logger([impl](const httplib::Request&, const httplib::Response&) {
        impl->requests.fetch_add(1, std::memory_order_relaxed);
    });

    PostWithBody(server, limit, "/server/register",
                 [impl](const httplib::Request&, httplib::Response& res, const std::string& text) {
                     // With exceptions turned off, broken JSON gives a discarded value, which is
                     // not an object and so takes the same 400 as a body of the wrong shape. The
                     // tests below run left to right, so platform is dereferenced only when it was
                     // found.
                     auto body = nlohmann::json::parse(text, nullptr, false);
                     auto platform = body.is_object() ? body.find("platform") : body.end();
                     if (!body.is_object() || platform == body.end() || !platform->is_string()) {
                         Answer(res, 400, "", "the body must be a JSON object with a platform");
                         return;
                     }
                     std::string name = platform->get<std::string>();
                     // 1 to 16 letters and nothing else. The cast matters because isalpha is
                     // undefined for negative char values, which bytes above 127 can be.
                     if (name.empty() || name.size() > 16 ||
                         !std::all_of(name.begin(), name.end(), [](char c) {
                             return std::isalpha(static_cast<unsigned char>(c)) != 0;
                         })) {
                         Answer(res, 400, "", "unknown platform");
                         return;
                     }
                     // Two separate draws, so knowing the id tells nothing about the secret.
                     std::string id = NewPlayerId();
                     std::string secret = NewPlayerId();
                     if (id.empty() || secret.empty()) {
                         Answer(res, 500, "", "no player id could be made");
                         return;
                     }
                     std::lock_guard<std::mutex> lock(impl->dbMutex);
                     Statement s(impl->db,
                                 "INSERT INTO players (id, platform, created_at, secret_hash) "
                                 "VALUES (?1, ?2, ?3, ?4)");
                     // The row gets the hash; the plain secret leaves only in the answer below,
                     // and only after the insert has succeeded.
                     s.Bind(1, id).Bind(2, name).Bind(3, NowText()).Bind(4, SecretHash(secret));
                     if (!s.Run()) {
                         Answer(res, 500, "", "not stored");
                         return;
                     }
                     engine::Log::Info("gameserver: registered a {} player", name);
                     Answer(res, 200, id, "", secret);
                 });

    PostWithBody(server, limit, R"(/server/login/([^/]*))",
                 [impl](const httplib::Request& req, httplib::Response& res, const std::string&) {
                     // The pattern also matches an empty id, which then gets the 400 below instead
                     // of an answer for an unknown route. A refused id is not echoed back.
                     std::string id = req.matches[1];
                     if (!IsValidPlayerId(id)) {
                         Answer(res, 400, "", "bad player id");
                         return;
                     }
                     // Covers both the check and the issue of a first secret. Of two logins
                     // arriving together for a player without one, the second finds the hash
                     // already stored and is checked against it, so only one secret is ever handed
                     // out.
                     std::lock_guard<std::mutex> lock(impl->dbMutex);
                     std::string secret;
                     switch (impl->CheckSecret(id, req)) {
                         case Impl::Access::UnknownPlayer:
                             Answer(res, 404, "", "unknown player");
                             return;
                         case Impl::Access::Refused:
                             Answer(res, 403, "", "wrong secret");
                             return;
                         case Impl::Access::NoSecretYet:
                             // Registered before secrets: this login's answer hands one out.
                             secret = NewPlayerId();
                             if (secret.empty() || !impl->StoreSecret(id, secret)) {
                                 Answer(res, 500, "", "no secret could be made");
                                 return;
                             }
                             break;
                         case Impl::Access::Granted:
                             break;
                     }
                     Statement s(impl->db, "UPDATE players SET logins = logins + 1 WHERE id = ?1");
                     s.Bind(1, id).Run();
                     // secret is still empty for a player who already had one, and the answer then
                     // has no secret key.
                     Answer(res, 200, id, "", secret);
                 });

    PostWithBody(
        server, limit, R"(/server/savePlayerState/([^/]*))",
        [impl](const httplib::Request& req, httplib::Response& res, const std::string& text) {
            std::string id = req.matches[1];
            if (!IsValidPlayerId(id)) {
                Answer(res, 400, "", "bad player id");
                return;
            }
            auto body = nlohmann::json::parse(text, nullptr, false);
            auto field = body.is_object() ? body.find("playerState") : body.end();
            if (!body.is_object() || field == body.end() || !field->is_string()) {
                Answer(res, 400, id, "the body must be a JSON object with a playerState");
                return;
            }
            auto decoded = engine::Base64::Decode(field->get<std::string>());
            if (!decoded) {
                Answer(res, 400, id, "playerState is not Base64");
                return;
            }
            std::string state(decoded->begin(), decoded->end());
            // The rule the game's restore applies: only a complete save record is kept,
            // so the save a restore hands back is always one the game takes.
            game::SaveData record;
            std::string why;
            // record serves the check alone and is then dropped. What gets stored is the uploaded
            // text itself, so fields are not rewritten on the way through.
            if (!game::SaveFile::FromRestoredJsonText(state, record, why)) {
                Answer(res, 400, id, "playerState is not a complete save record: " + why);
                return;
            }
            // Parsing, decoding and the record check are done by now, so a large upload does not
            // hold up other requests' database work while it is examined.
            std::lock_guard<std::mutex> lock(impl->dbMutex);
            if (!impl->Allowed(id, req, res)) {
                return;
            }
            // One row per player: the first upload inserts it with uploads at 1, later ones
            // replace the state and the time. excluded is the row that could not be inserted,
            // while the bare uploads is the stored value. After three uploads the row holds the
            // third state and uploads = 3.
            Statement s(
                impl->db,
                "INSERT INTO saves (player_id, state, saved_at, uploads) VALUES (?1, ?2, ?3, 1) "
                "ON CONFLICT(player_id) DO UPDATE SET state = excluded.state, "
                "saved_at = excluded.saved_at, uploads = uploads + 1");
            s.Bind(1, id).Bind(2, state).Bind(3, NowText());
            if (!s.Run()) {
                Answer(res, 500, id, "not stored");
                return;
            }
            Answer(res, 200, id, "");
        });

    PostWithBody(server, limit, R"(/server/trackEvent/([^/]*)/([^/]*))",
                 [impl](const httplib::Request& req, httplib::Response& res, const std::string&) {
                     std::string id = req.matches[1];
                     std::string event = req.matches[2];
                     if (!IsValidPlayerId(id)) {
                         Answer(res, 400, "", "bad player id");
                         return;
                     }
                     // Exactly one digit from 0 to 4: "3" passes, "5" and "10" do not. The length
                     // is tested first, so event[0] exists when it is read, and event[0] - '0'
                     // below is the number itself.
                     if (event.size() != 1 || event[0] < '0' || event[0] > '4') {
                         Answer(res, 400, id, "unknown event");
                         return;
                     }
                     std::lock_guard<std::mutex> lock(impl->dbMutex);
                     if (!impl->Allowed(id, req, res)) {
                         return;
                     }
                     Statement s(impl->db,
                                 "INSERT INTO events (player_id, event, count) VALUES (?1, ?2, 1) "
                                 "ON CONFLICT(player_id, event) DO UPDATE SET count = count + 1");
                     s.Bind(1, id).Bind(2, static_cast<int64_t>(event[0] - '0'));
                     Answer(res, s.Run() ? 200 : 500, id, "");
                 });

    PostWithBody(server, limit, R"(/server/addPurchaseCompleted/([^/]*)/([^/]*))",
                 [impl](const httplib::Request& req, httplib::Response& res, const std::string&) {
                     std::string id = req.matches[1];
                     std::string product = req.matches[2];
                     if (!IsValidPlayerId(id)) {
                         Answer(res, 400, "", "bad player id");
                         return;
                     }
                     if (!IsValidProductId(product)) {
                         Answer(res, 400, id, "bad product id");
                         return;
                     }
                     std::lock_guard<std::mutex> lock(impl->dbMutex);
                     if (!impl->Allowed(id, req, res)) {
                         return;
                     }
                     // Inserts a row for each call, so the same product reported twice counts as
                     // two purchases.
                     Statement s(impl->db,
                                 "INSERT INTO purchases (player_id, product_id, at) "
                                 "VALUES (?1, ?2, ?3)");
                     s.Bind(1, id).Bind(2, product).Bind(3, NowText());
                     Answer(res, s.Run() ? 200 : 500, id, "");
                 });

    server.Get(R"(/server/getLastSaveDate/([^/]*))",
               [this, impl](const httplib::Request& req, httplib::Response& res) {
                   std::string id = req.matches[1];
                   if (!IsValidPlayerId(id)) {
                       Answer(res, 400, "", "bad player id");
                       return;
                   }
                   // A player without a save still gets 200, with both fields empty; they are
                   // filled in together only when a row exists. This handler captures this as well
                   // as impl because BaseUrl reads the options and the bound port.
                   nlohmann::ordered_json j;
                   j["playerId"] = id;
                   j["lastSaveDate"] = "";
                   j["url"] = "";
                   {
                       std::lock_guard<std::mutex> lock(impl->dbMutex);
                       if (!impl->Allowed(id, req, res)) {
                           return;
                       }
                       Statement s(impl->db, "SELECT saved_at FROM saves WHERE player_id = ?1");
                       s.Bind(1, id);
                       if (s.Step() == SQLITE_ROW) {
                           j["lastSaveDate"] = s.Text(0);
                           j["url"] = BaseUrl() + "/server/playerState/" + id;
                       }
                   }
                   res.status = 200;
                   res.set_content(j.dump(), "application/json; charset=utf-8");
               });

    // The save as the plain JSON text it was uploaded as (before its Base64 step).
    server.Get(R"(/server/playerState/([^/]*))",
               [impl](const httplib::Request& req, httplib::Response& res) {
                   std::string id = req.matches[1];
                   if (!IsValidPlayerId(id)) {
                       Answer(res, 400, "", "bad player id");
                       return;
                   }
                   std::lock_guard<std::mutex> lock(impl->dbMutex);
                   if (!impl->Allowed(id, req, res)) {
                       return;
                   }
                   Statement s(impl->db, "SELECT state FROM saves WHERE player_id = ?1");
                   s.Bind(1, id);
                   // A missing save is a 404 here, unlike in getLastSaveDate, as there is no text
                   // to return.
                   if (s.Step() != SQLITE_ROW) {
                       Answer(res, 404, id, "no save");
                       return;
                   }
                   res.status = 200;
                   res.set_content(s.Text(0), "application/json; charset=utf-8");
               });
}

// Stop joins the listening thread before impl_ is destroyed. A caller that runs Listen on its own
// thread must see it return before destroying the server.
GameServer::~GameServer() {
    Stop();
}

// Ids and secrets alike: 128 bits from the system's secure source for each,
// no generator state shared between them. Empty when the source fails; the
// registration then fails rather than use less.
std::string GameServer::NewPlayerId() {
    std::uint8_t bytes[16];
    size_t have = 0;
    // getrandom may deliver fewer bytes than asked for, or be interrupted by a signal before
    // delivering any, so this goes on until all 16 are there. Any other error ends it with an
    // empty id.
    while (have < sizeof(bytes)) {
        ssize_t n = ::getrandom(bytes + have, sizeof(bytes) - have, 0);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            engine::Log::Error("gameserver: no secure random bytes: {}", std::strerror(errno));
            return {};
        }
        have += static_cast<size_t>(n);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    // Each byte always gives two digits, 0x0f becoming "0f", so the result is exactly the 32
    // characters that IsValidPlayerId accepts.
    for (std::uint8_t b : bytes) {
        id.push_back(kHex[b >> 4]);
        id.push_back(kHex[b & 15u]);
    }
    return id;
}

// An id that passes needs no escaping, which is what lets getLastSaveDate append it to an address
// as it is. Upper-case digits are refused, so each id has one spelling.
bool GameServer::IsValidPlayerId(std::string_view id) {
    return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The length is limited in characters before any of them is looked at, and the cast keeps isalnum
// defined for bytes above 127.
bool GameServer::IsValidProductId(std::string_view id) {
    return !id.empty() && id.size() <= 128 && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_' || c == '-';
    });
}

bool GameServer::Open(std::string* error) {
    // A second call does nothing, so Start works whether or not the caller has already opened the
    // database.
    if (impl_->db != nullptr) {
        return true;
    }
    // The error code keeps create_directories from throwing. A folder that could not be made shows
    // up as a failure to open the file just below.
    std::error_code ec;
    if (options_.database.has_parent_path()) {
        std::filesystem::create_directories(options_.database.parent_path(), ec);
    }
    // Kept local until the schema and the added column are in place. A failure on the way leaves
    // impl_->db null, so Open can be tried again.
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(options_.database.string().c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    char* message = nullptr;
    if (rc == SQLITE_OK) {
        // Waits up to 2000 ms for a lock held by another connection to the file before a statement
        // fails as busy.
        sqlite3_busy_timeout(db, 2000);
        rc = sqlite3_exec(db, kSchema, nullptr, nullptr, &message);
    }
    if (rc == SQLITE_OK) {
        // Databases from before install secrets lack the column; their players get
        // a secret at their next login.
        bool hasSecret = false;
        {
            // Column 1 of each table_info row is a column's name. The inner block ends this
            // statement's life before ALTER TABLE changes the table it reads.
            Statement columns(db, "PRAGMA table_info(players)");
            while (columns.Step() == SQLITE_ROW) {
                hasSecret = hasSecret || columns.Text(1) == "secret_hash";
            }
        }
        if (!hasSecret) {
            rc = sqlite3_exec(db, "ALTER TABLE players ADD COLUMN secret_hash TEXT", nullptr,
                              nullptr, &message);
        }
    }
    if (rc != SQLITE_OK) {
        // sqlite3_exec leaves its own message, while a failed open leaves none and the text comes
        // from the handle. It must be read before the handle is closed. SQLite usually returns a
        // handle even when opening fails, so it is closed here too; freeing or closing null does
        // nothing.
        if (error != nullptr) {
            *error = "cannot open " + options_.database.string() + ": " +
                     (message != nullptr ? message : sqlite3_errmsg(db));
        }
        sqlite3_free(message);
        sqlite3_close(db);
        return false;
    }
    impl_->db = db;
    return true;
}

bool GameServer::Bind(int port, std::string* error) {
    // The two library calls report differently: one returns the chosen port or -1, the other only
    // success or failure. Both end up as a positive port or -1, so a single check below covers
    // them.
    if (port == 0) {
        port_ = impl_->server.bind_to_any_port("127.0.0.1");
    } else {
        port_ = impl_->server.bind_to_port("127.0.0.1", port) ? port : -1;
    }
    if (port_ <= 0) {
        if (error != nullptr) {
            *error = "cannot bind 127.0.0.1:" + std::to_string(port);
        }
        // Port() goes back to 0 after a failure instead of showing the -1.
        port_ = 0;
        return false;
    }
    // Stays until the server is destroyed: Stop() may run in a signal handler.
    impl_->watchdog = std::make_unique<ConnectionWatchdog>(port_, options_.requestTimeLimit);
    return true;
}

// An address from the options is used unchanged, and the path added to it starts with a slash, so
// it should end without one. The fallback is useful only after Bind, as the port is 0 until then.
std::string GameServer::BaseUrl() const {
    if (!options_.publicBaseUrl.empty()) {
        return options_.publicBaseUrl;
    }
    return "http://127.0.0.1:" + std::to_string(port_);
}

// Needs a successful Bind first, and serves on the calling thread until the server is stopped.
void GameServer::Listen() {
    impl_->server.listen_after_bind();
}

// The database comes first, so nothing is bound when it cannot be opened. If only the bind fails,
// the database stays open and a later Start goes straight on to the port.
bool GameServer::Start(int port, std::string* error) {
    if (!Open(error) || !Bind(port, error)) {
        return false;
    }
    impl_->thread = std::thread([this] { Listen(); });
    // Gives the new thread up to about one second (500 waits of 2 ms) to begin serving, so that a
    // request or a Stop right after Start finds it running. The result tells that the port was
    // bound and the thread started.
    for (int i = 0; i < 500 && !impl_->server.is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Stopping the server makes Listen return, and only then can the join finish. The thread exists
// only after Start, and a second call finds nothing to join. It must not be called from a request
// handler: the listening thread waits for its workers, and that worker would be waiting for it.
void GameServer::Stop() {
    impl_->server.stop();
    if (impl_->thread.joinable()) {
        impl_->thread.join();
    }
}

int GameServer::RequestCount() const {
    return impl_->requests.load(std::memory_order_relaxed);
}

int GameServer::PlayerCount() {
    return impl_->Count("SELECT COUNT(*) FROM players", {});
}

int GameServer::SaveUploads(const std::string& playerId) {
    return impl_->Count("SELECT uploads FROM saves WHERE player_id = ?1", {playerId});
}

// Takes the lock itself instead of using Count, as it returns text. A player without a save gives
// nullopt, which an empty string could not tell apart from stored text.
std::optional<std::string> GameServer::LastSave(const std::string& playerId) {
    std::lock_guard<std::mutex> lock(impl_->dbMutex);
    Statement s(impl_->db, "SELECT state FROM saves WHERE player_id = ?1");
    s.Bind(1, playerId);
    if (s.Step() != SQLITE_ROW) {
        return std::nullopt;
    }
    return s.Text(0);
}

// The event number is bound as text, but SQLite converts it for the comparison because the column
// is declared INTEGER, so "3" finds the row stored as 3.
int GameServer::EventCount(const std::string& playerId, int event) {
    return impl_->Count("SELECT count FROM events WHERE player_id = ?1 AND event = ?2",
                        {playerId, std::to_string(event)});
}

int GameServer::PurchaseCount(const std::string& playerId, const std::string& productId) {
    return impl_->Count("SELECT COUNT(*) FROM purchases WHERE player_id = ?1 AND product_id = ?2",
                        {playerId, productId});
}

// Registration leaves this at 0; each login that passes the secret check adds one.
int GameServer::LoginCount(const std::string& playerId) {
    return impl_->Count("SELECT logins FROM players WHERE id = ?1", {playerId});
}

// There is no watchdog before a successful Bind, and the count is then 0.
int GameServer::DroppedForTime() const {
    return impl_->watchdog ? impl_->watchdog->Dropped() : 0;
}

}  // namespace devserver

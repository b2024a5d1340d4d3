/*
 * Serves the files under one root folder over HTTP on the loopback address. The constructor
 * registers a single GET handler, which maps the request path to a file, reads it whole and
 * answers with a type chosen by extension. Bind has to succeed before Listen; Start does both,
 * with the loop on its own thread, and Stop ends the loop and joins that thread.
 */
#include "tools/devserver/DevServer.h"

#include "engine/core/Log.h"
#include "engine/io/FileUtil.h"
#include "engine/io/SafePath.h"

#include <httplib.h>

#include <chrono>
#include <thread>

namespace devserver {

// The thread is joinable only after Start; a caller that runs Listen itself leaves it empty.
struct DevServer::Impl {
    httplib::Server server;
    std::thread thread;
};

namespace {

// "%2e%2e" must not slip past the ".." check, so decode before checking.
std::string PercentDecode(const std::string& text, bool* ok) {
    std::string out;
    out.reserve(text.size());
    *ok = true;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Two digits must follow the percent sign: "%4" fails here, while "%41" gives 4 * 16 +
            // 1 = 65, the letter A.
            if (i + 2 >= text.size()) {
                *ok = false;
                return {};
            }
            auto hex = [](char h) -> int {
                if (h >= '0' && h <= '9')
                    return h - '0';
                if (h >= 'a' && h <= 'f')
                    return h - 'a' + 10;
                if (h >= 'A' && h <= 'F')
                    return h - 'A' + 10;
                return -1;
            };
            int hi = hex(text[i + 1]);
            int lo = hex(text[i + 2]);
            if (hi < 0 || lo < 0) {
                *ok = false;
                return {};
            }
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

DevServer::DevServer(std::filesystem::path root)
    : root_(std::move(root)), impl_(std::make_unique<Impl>()) {
    // The handler captures this, so the server must be stopped before the object goes away.
    impl_->server.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        auto file = Resolve(root_, req.path);
        if (!file) {
            res.status = 404;
            res.set_content("not found\n", "text/plain");
            engine::Log::Info("devserver: 404 {}", req.path);
            return;
        }
        auto read = engine::FileUtil::ReadBytes(*file);
        if (!read) {
            res.status = 500;
            res.set_content("unreadable\n", "text/plain");
            return;
        }
        res.status = 200;
        // The length is passed explicitly, so zero bytes in binary files don't cut the body short.
        res.set_content(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size(),
                        ContentType(*file));
    });
}

DevServer::~DevServer() {
    // Destroying a std::thread that is still joinable would terminate the program.
    Stop();
}

std::optional<std::filesystem::path> DevServer::Resolve(const std::filesystem::path& root,
                                                        const std::string& requestPath) {
    std::string path = requestPath;
    auto query = path.find_first_of("?#");
    if (query != std::string::npos) {
        path.resize(query);
    }
    bool ok = false;
    path = PercentDecode(path, &ok);
    if (!ok) {
        return std::nullopt;
    }
    // Join gets a path relative to the root: "//a/b" becomes "a/b".
    while (!path.empty() && path.front() == '/') {
        path.erase(path.begin());
    }
    // "/" becomes "index.html" and "/a/" becomes "a/index.html".
    bool folder = path.empty() || path.back() == '/';
    if (folder) {
        path += "index.html";
    }
    auto file = engine::SafePath::Join(root, path);
    if (!file) {
        return std::nullopt;
    }
    // With an error code these queries report failure as false instead of throwing, so a missing
    // file ends as an empty result and a 404.
    std::error_code ec;
    // A folder asked for without the trailing slash also serves its index.html, or nothing if it
    // has none.
    if (std::filesystem::is_directory(*file, ec)) {
        auto index = *file / "index.html";
        if (!std::filesystem::is_regular_file(index, ec)) {
            return std::nullopt;
        }
        return index;
    }
    if (!std::filesystem::is_regular_file(*file, ec)) {
        return std::nullopt;
    }
    // A symlink inside the tree must not lead out of it either.
    auto canonicalRoot = std::filesystem::weakly_canonical(root, ec);
    auto canonicalFile = std::filesystem::weakly_canonical(*file, ec);
    if (ec) {
        return std::nullopt;
    }
    // With root /srv/a, a file resolving to /srv/b/x gives "../b/x" and is refused. Comparing the
    // whole first component still lets a name such as "..x" through.
    auto rel = canonicalFile.lexically_relative(canonicalRoot);
    if (rel.empty() || *rel.begin() == "..") {
        return std::nullopt;
    }
    return file;
}

std::string DevServer::ContentType(const std::filesystem::path& file) {
    // The match is case-sensitive, so ".PNG" falls through to the generic binary type.
    auto ext = file.extension().string();
    if (ext == ".json")
        return "application/json; charset=utf-8";
    if (ext == ".html")
        return "text/html; charset=utf-8";
    if (ext == ".png")
        return "image/png";
    if (ext == ".jpg" || ext == ".jpeg")
        return "image/jpeg";
    if (ext == ".mp4")
        return "video/mp4";
    if (ext == ".wav")
        return "audio/wav";
    if (ext == ".txt")
        return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

// Port 0 lets the system pick a free port, which ends up in port_. On failure port_ goes back to
// 0, and error may be null.
bool DevServer::Bind(int port, std::string* error) {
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
    return true;
}

// Blocks the calling thread until the server stops.
void DevServer::Listen() {
    impl_->server.listen_after_bind();
}

bool DevServer::Start(int port, std::string* error) {
    if (!Bind(port, error)) {
        return false;
    }
    // Assigning over a joinable thread terminates the program, so call Stop before starting again.
    impl_->thread = std::thread([this] { Listen(); });
    // The socket is bound already, so connections queue until the loop runs.
    for (int i = 0; i < 500 && !impl_->server.is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void DevServer::Stop() {
    // The loop has to be told to stop first, or the join would wait forever. A repeated call finds
    // nothing to join.
    impl_->server.stop();
    if (impl_->thread.joinable()) {
        impl_->thread.join();
    }
}

}  // namespace devserver

/*
 * Checks an address, hands it to the opener and tells listeners through the main thread queue how
 * it went. Open is the way in: it calls Check, which sorts the address by scheme and applies the
 * host rules to web addresses and the path rules to file addresses. Only an address that Check
 * returns reaches the opener. The results are never dispatched inside Open itself, but posted, so
 * listeners hear of them at a later Drain, after the caller has its return value.
 */
#include "engine/platform/LocalWebView.h"

#include "engine/core/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/SystemBridge.h"

#include <cctype>

namespace engine {

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Callers may pass no reason, as Check does by default, so the null test belongs here once instead
// of at each refusal.
bool Refuse(std::string* reason, const char* why) {
    if (reason != nullptr) {
        *reason = why;
    }
    return false;
}

// Printable ASCII only, no blanks or quotes: what a browser gets is exactly what we checked.
bool PlainUrlChars(std::string_view url) {
    for (unsigned char c : url) {
        if (c <= 0x20 || c >= 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`' || c == '<' ||
            c == '>') {
            return false;
        }
    }
    return true;
}

// Takes what follows the "//" and looks only at the part before the path, query or fragment. From
// "example.com:8080/a?b" it tests host "example.com" and port "8080". A colon with nothing after
// it is refused, and so are bracketed IPv6 hosts, since brackets are not in the allowed set.
bool HostOk(std::string_view rest) {
    size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    if (authority.empty() || authority.find('@') != std::string_view::npos) {
        return false;  // no host, or credentials in the address
    }
    // The last colon splits off the port; any earlier one stays in the host and is refused by the
    // character loop. Without a colon, npos makes the whole authority the host.
    size_t colon = authority.rfind(':');
    std::string_view host = authority.substr(0, colon);
    if (host.empty()) {
        return false;
    }
    for (unsigned char c : host) {
        if (!std::isalnum(c) && c != '.' && c != '-') {
            return false;
        }
    }
    if (colon != std::string_view::npos) {
        std::string_view port = authority.substr(colon + 1);
        if (port.empty() || port.size() > 5) {
            return false;
        }
        for (unsigned char c : port) {
            if (!std::isdigit(c)) {
                return false;
            }
        }
    }
    return true;
}

// Turns "%41" into "A" and gives nothing for a cut-off or non-hex escape. The digits are tested
// before std::stoi runs, so it has no reason to throw.
std::optional<std::string> PercentDecode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out.push_back(s[i]);
            continue;
        }
        if (i + 2 >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            return std::nullopt;
        }
        char c = static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
        // "%00" would put a terminator inside the path, and C file calls would then see a shorter
        // name than the one compared.
        if (c == '\0') {
            return std::nullopt;
        }
        out.push_back(c);
        i += 2;
    }
    return out;
}

// Compares whole path components, not characters, so "/data/web2/a" does not count as inside
// "/data/web". Both paths must already be resolved, as ".." is compared like an ordinary name. The
// root itself counts as inside.
bool Inside(const std::filesystem::path& root, const std::filesystem::path& p) {
    auto r = root.begin();
    auto q = p.begin();
    for (; r != root.end(); ++r, ++q) {
        // A root written "/data/web/" ends in an empty component, which would match no real name
        // in p.
        if (r->empty() && std::next(r) == root.end()) {
            break;  // trailing separator of the root
        }
        if (q == p.end() || *r != *q) {
            return false;
        }
    }
    return true;
}

}  // namespace

LocalWebView::LocalWebView(MainThreadQueue& queue, std::filesystem::path contentRoot, Opener opener)
    : queue_(&queue), contentRoot_(std::move(contentRoot)), opener_(std::move(opener)) {}

// Without a display it logs the address and returns true, so Open goes on to report loaded and
// closed just as it does on a desktop.
LocalWebView::Opener LocalWebView::SystemOpener() {
    return [](const std::string& url) {
        if (!SystemBridge::HasDisplay()) {
            Log::Info("web view (headless): {}", url);
            return true;
        }
        return SystemBridge::OpenUrl(url);
    };
}

std::optional<std::string> LocalWebView::Check(std::string_view url, std::string* reason) const {
    if (url.empty() || url.size() > 2048) {
        Refuse(reason, "empty or overlong address");
        return std::nullopt;
    }
    if (!PlainUrlChars(url)) {
        Refuse(reason, "address has blanks, quotes or non-ASCII characters");
        return std::nullopt;
    }
    if (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://")) {
        // The prefix has already matched, so the first "//" is the one that ends the scheme, for
        // http and https alike.
        std::string_view rest = url.substr(url.find("//") + 2);
        if (!HostOk(rest)) {
            Refuse(reason, "address has no valid host");
            return std::nullopt;
        }
        return std::string(url);
    }
    if (StartsWithNoCase(url, "file://")) {
        std::string_view rest = url.substr(7);
        if (rest.empty() || rest[0] != '/') {
            Refuse(reason, "file address must be absolute and local");
            return std::nullopt;
        }
        // The query and fragment are cut before decoding, so an escaped "%3F" stays a question
        // mark in the file name.
        size_t cut = rest.find_first_of("?#");
        auto decoded = PercentDecode(rest.substr(0, cut));
        if (!decoded || contentRoot_.empty()) {
            Refuse(reason, decoded ? "no content root" : "bad escape in file address");
            return std::nullopt;
        }
        std::error_code ec;
        // Resolving ".." and symbolic links first means the comparison is made on where the path
        // really leads. The weak form accepts a missing tail, so an absent file gets its own
        // reason further down.
        auto root = std::filesystem::weakly_canonical(contentRoot_, ec);
        auto target = std::filesystem::weakly_canonical(std::filesystem::path(*decoded), ec);
        if (ec || !Inside(root, target)) {
            Refuse(reason, "file outside the content root");
            return std::nullopt;
        }
        if (!std::filesystem::is_regular_file(target, ec)) {
            Refuse(reason, "no such file");
            return std::nullopt;
        }
        // The address goes on as it was written, with its escapes and query, not as the resolved
        // path.
        return std::string(url);
    }
    Refuse(reason, "only http, https and file addresses are opened");
    return std::nullopt;
}

bool LocalWebView::Open(std::string_view url) {
    std::string reason;
    std::optional<std::string> checked = Check(url, &reason);
    // The posted callbacks run after this call has returned, when the caller's view may be gone,
    // so they capture copies. They also capture this, so the web view must still exist when the
    // queue drains.
    std::string original(url);
    if (!checked) {
        Log::Warn("web view: refused \"{}\": {}", original, reason);
        queue_->Post([this, original, reason] { refused.Dispatch(original, reason); });
        return false;
    }
    // With an empty opener nothing is launched and the address counts as opened.
    if (opener_ && !opener_(*checked)) {
        reason = "the system could not open it";
        queue_->Post([this, original, reason] { refused.Dispatch(original, reason); });
        return false;
    }
    opened_.push_back(*checked);
    // One callback dispatches both events, which fixes their order: loaded, then closed. The 200
    // is a constant, not an answer from a server.
    queue_->Post([this, u = *checked] {
        loaded.Dispatch(u, 200);
        closed.Dispatch(u);
    });
    return true;
}

}  // namespace engine

#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
    std::string dataDir;
    std::string contentUrl;
    std::string serverUrl;
    std::string newsletterUrl;
    std::string videoTestUrl;  // empty: the test video on the content server
    int width = 1920;
    int height = 1080;
    bool headless = false;
    // Headless: the wall clock's start (ms since 1970 UTC); the system's time when empty.
    std::optional<long long> clockStartMs;
    std::optional<long long> frames;
    std::optional<double> seconds;
    bool offline = false;
    std::string logLevel = "info";
    std::string screenshot;
    std::string script;
    std::string video = "";  // backend name; empty picks by --headless
    std::string audio = "";
    bool dumpSave = false;
    bool debugTools = false;
    std::optional<unsigned long long> seed;
    // The store stand-in: how purchases end, the purchases it holds for the
    // game, whether its receipts check.
    std::string storeOutcome = "completed";
    std::vector<std::string> storeDeliveries;
    std::string storeReceipts = "valid";
    // The rewarded-video stand-in: how a video ends, or that none is available.
    std::string adOutcome = "rewarded";
    // The social-login stand-in: how a login ends.
    std::string loginOutcome = "logged_in";
    // Authoring: shows this wheel of the built-in map database instead of the game.
    std::string previewWheel;
};

struct ParseResult {
    enum class Status { Run, Exit };
    Status status = Status::Run;
    int exitCode = 0;
    std::string message;  // help text or the one-line reason of a bad flag
};

// Parses the command line. A bad flag gives Exit with code 2 and a one-line reason.
ParseResult ParseOptions(const std::vector<std::string>& args, AppOptions& out);

// "1280x720" -> width, height; false when malformed or out of range.
bool ParseSize(const std::string& text, int& width, int& height);

// $XDG_DATA_HOME/lanternhall, or ~/.local/share/lanternhall.
std::string DefaultDataDir();

}  // namespace app

/*
 * Turns command-line arguments into an AppOptions, or into a reason to stop. Plain values are
 * written straight into the caller's struct by CLI11, while size, clock, frames, seconds and seed
 * arrive as text and are stored only after their own format check. The checks run one after
 * another and the first failure ends the parse, so an Exit result can leave the struct partly
 * filled and it must not be used then. The default data folder is filled in last, once the checks
 * have passed.
 */
#include "app/AppOptions.h"

#include "engine/core/Clock.h"
#include "engine/platform/PlatformServices.h"
#include "game/rewards/news/NewsletterService.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <regex>

namespace app {

// width and height are written only on success, so a caller's defaults survive bad text. 1280x720
// is stored, while 63x720 matches the pattern but fails the lower bound.
bool ParseSize(const std::string& text, int& width, int& height) {
    // At most five digits a side keeps std::stoi far from overflow: the largest match is 99999.
    // The pattern is static so that it is compiled once.
    static const std::regex kPattern(R"(^([0-9]{2,5})x([0-9]{2,5})$)");
    std::smatch m;
    if (!std::regex_match(text, m, kPattern)) {
        return false;
    }
    int w = std::stoi(m[1].str());
    int h = std::stoi(m[2].str());
    if (w < 64 || h < 64 || w > 16384 || h > 16384) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

// The variables are tried in turn. A relative XDG_DATA_HOME is ignored, as the XDG rules ask for
// absolute paths, and with no usable HOME the folder lies in the current directory.
std::string DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        return std::string(xdg) + "/lanternhall";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return std::string(home) + "/.local/share/lanternhall";
    }
    return "./lanternhall-data";
}

ParseResult ParseOptions(const std::vector<std::string>& args, AppOptions& out) {
    CLI::App cli{"Lanternhall: restore the town, one hidden-object scene at a time."};
    // These stay text so that the checks below decide the format and the message; an empty string
    // means the flag was not given.
    std::string size;
    std::string seconds;
    std::string frames;
    cli.add_option("--data-dir", out.dataDir, "Folder for the save and settings")
        ->default_str("$XDG_DATA_HOME/lanternhall");
    cli.add_option("--content-url", out.contentUrl, "Base address of the content server");
    cli.add_option("--server-url", out.serverUrl, "Address of the game server (off when empty)");
    cli.add_option("--newsletter-url", out.newsletterUrl,
                   "Base address of the newsletter service (subscribing is off when empty)");
    cli.add_option("--video-test-url", out.videoTestUrl,
                   "Address of the debug tools' test video (default: cutscene_1.m4v in the "
                   "content server's cutscene folder)");
    cli.add_option("--size", size, "Screen size WxH (default 1920x1080)");
    cli.add_flag("--headless", out.headless, "Run without a window at fixed 1/60 s frames");
    std::string clock;
    cli.add_option("--clock", clock,
                   "Headless: start the wall clock at YYYY-MM-DDTHH:MM:SSZ (UTC); it moves "
                   "1/60 s a frame");
    cli.add_option("--frames", frames, "Quit after N frames");
    cli.add_option("--seconds", seconds, "Quit after S seconds (S x 60 frames)");
    cli.add_flag("--offline", out.offline, "Start with the network unreachable");
    cli.add_option("--log-level", out.logLevel, "trace, debug, info, warn, error or off");
    cli.add_option("--screenshot", out.screenshot, "Write the last frame as PNG before quitting");
    cli.add_option("--script", out.script, "Play a script of commands against the game");
    cli.add_option("--video", out.video, "Render backend: null, window or software");
    cli.add_option("--audio", out.audio, "Audio backend: null or sdl");
    cli.add_flag("--dump-save", out.dumpSave, "Print the save as JSON and quit");
    cli.add_flag("--debug-tools", out.debugTools,
                 "Enable the debug panels (D key); they can set any resource amount");
    std::string seed;
    cli.add_option("--seed", seed, "Seed of the random source");
    cli.add_option("--store-outcome", out.storeOutcome,
                   "How store purchases end: completed, failed, cancelled or pending");
    // Each flag takes a single value and the repeats add up: --store-deliver a --store-deliver
    // b:t1 gives two entries. Without the first setting, a vector option would also take the words
    // after its value.
    cli.add_option("--store-deliver", out.storeDeliveries,
                   "PRODUCT[:TRANSACTION]: a purchase the store still holds, delivered after "
                   "it starts (repeatable)")
        ->allow_extra_args(false)
        ->take_all();
    cli.add_option("--store-receipts", out.storeReceipts,
                   "valid, or forged: no receipt of this run passes the check");
    cli.add_option("--ad-outcome", out.adOutcome,
                   "How rewarded videos end: rewarded, skipped, failed, or unavailable (none "
                   "to show)");
    cli.add_option("--login-outcome", out.loginOutcome,
                   "How a social login ends: logged_in, cancelled or error");
    cli.add_option("--preview-wheel", out.previewWheel,
                   "Show wheel ID of the built-in map database as laid out in the game, "
                   "instead of the game (for content authors)");

    // CLI11 takes its argument vector back to front and pops from the end, so --frames 10 is
    // passed as 10, --frames.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    // CallForHelp is itself a ParseError, so it must be caught first; otherwise asking for help
    // would exit with code 2.
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return {ParseResult::Status::Exit, 0, cli.help()};
    } catch (const CLI::ParseError& e) {
        return {ParseResult::Status::Exit, 2, e.what()};
    }

    auto fail = [](std::string msg) {
        return ParseResult{ParseResult::Status::Exit, 2, std::move(msg)};
    };
    if (!out.newsletterUrl.empty() &&
        !game::NewsletterService::IsValidBaseAddress(out.newsletterUrl)) {
        return fail(
            "--newsletter-url: expected an http or https address such as "
            "http://127.0.0.1:8082, got '" +
            out.newsletterUrl + "'");
    }
    if (!size.empty() && !ParseSize(size, out.width, out.height)) {
        return fail("--size: expected WxH such as 1280x720, got '" + size + "'");
    }
    // A start of 2026-03-01T23:59:30Z reaches midnight after 30 x 60 = 1800 frames.
    if (!clock.empty()) {
        int64_t ms = 0;
        if (!engine::ParseUtcTimestamp(clock, ms)) {
            return fail("--clock: expected a UTC time such as 2026-03-01T23:59:30Z, got '" + clock +
                        "'");
        }
        if (!out.headless) {
            return fail("--clock: only a headless run (--headless) can set the clock");
        }
        out.clockStartMs = ms;
    }
    if (!frames.empty()) {
        // Twelve digits fit in a long long, so std::stoll cannot overflow; signs are refused.
        static const std::regex kInt(R"(^[0-9]{1,12}$)");
        if (!std::regex_match(frames, kInt)) {
            return fail("--frames: expected a whole number of frames, got '" + frames + "'");
        }
        out.frames = std::stoll(frames);
    }
    if (!seconds.empty()) {
        // Takes 1.5 but neither .5 nor an exponent, which std::stod alone would accept.
        static const std::regex kNum(R"(^[0-9]{1,9}(\.[0-9]{1,6})?$)");
        if (!std::regex_match(seconds, kNum)) {
            return fail("--seconds: expected a number of seconds, got '" + seconds + "'");
        }
        out.seconds = std::stod(seconds);
    }
    if (!seed.empty()) {
        // Nineteen digits stay below the unsigned 64-bit maximum, which has twenty, so std::stoull
        // cannot overflow.
        static const std::regex kSeed(R"(^[0-9]{1,19}$)");
        if (!std::regex_match(seed, kSeed)) {
            return fail("--seed: expected a whole number, got '" + seed + "'");
        }
        out.seed = std::stoull(seed);
    }
    static const char* kLevels[] = {"trace", "debug", "info", "warn", "error", "off"};
    bool levelOk = false;
    for (const char* l : kLevels) {
        levelOk = levelOk || out.logLevel == l;
    }
    if (!levelOk) {
        return fail("--log-level: expected trace, debug, info, warn, error or off, got '" +
                    out.logLevel + "'");
    }
    if (!out.video.empty() && out.video != "null" && out.video != "window" &&
        out.video != "software") {
        return fail("--video: expected null, window or software, got '" + out.video + "'");
    }
    if (!out.audio.empty() && out.audio != "null" && out.audio != "sdl") {
        return fail("--audio: expected null or sdl, got '" + out.audio + "'");
    }
    // rfind from position 0 can match only at the start, so this is a prefix test that does not
    // search the whole address.
    if (!out.videoTestUrl.empty() && out.videoTestUrl.rfind("http://", 0) != 0 &&
        out.videoTestUrl.rfind("https://", 0) != 0 && out.videoTestUrl.rfind("file://", 0) != 0) {
        return fail("--video-test-url: expected an http, https or file address, got '" +
                    out.videoTestUrl + "'");
    }
    // Only the store fields are set and the rest keep their defaults, so an error found here
    // points to a --store flag. The ad and login outcomes are checked the same way below.
    engine::PlatformServices::Options store;
    store.storeOutcome = out.storeOutcome;
    store.storeDeliveries = out.storeDeliveries;
    store.storeReceipts = out.storeReceipts;
    std::string storeError;
    if (!engine::PlatformServices::Validate(store, &storeError)) {
        return fail("--store-*: " + storeError);
    }
    // unavailable is left out of the check because RunApp turns it into a separate flag instead of
    // passing it on as an outcome.
    if (out.adOutcome != "unavailable") {
        engine::PlatformServices::Options ads;
        ads.adOutcome = out.adOutcome;
        std::string adsError;
        if (!engine::PlatformServices::Validate(ads, &adsError)) {
            return fail("--ad-outcome: expected rewarded, skipped, failed or unavailable, got '" +
                        out.adOutcome + "'");
        }
    }
    engine::PlatformServices::Options social;
    social.loginOutcome = out.loginOutcome;
    std::string socialError;
    if (!engine::PlatformServices::Validate(social, &socialError)) {
        return fail("--login-outcome: " + socialError);
    }
    if (out.dataDir.empty()) {
        out.dataDir = DefaultDataDir();
    }
    return {};
}

}  // namespace app

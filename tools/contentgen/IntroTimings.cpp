/*
 * Carries the intro's subtitle files from the content folder to the game's assets and checks them
 * on the way. Load gathers the raw texts by file name, Validate parses them again just to check
 * them, and WriteAssets writes the texts as they were read, so checking changes nothing in the
 * output. Faults go into the caller's problem list instead of being thrown, so one run can report
 * many of them. FormatTime defines what a valid clock text is, and ParseTime relies on it.
 */
#include "tools/contentgen/IntroTimings.h"

#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtil.h"
#include "tools/contentgen/ContentSources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace contentgen {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

constexpr const char* kFolder = "timings";
constexpr const char* kSuffix = "Timings.json";
constexpr const char* kFallback = "EnglishTimings.json";

std::string Str(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The built-in intro clip's length in seconds, 0 when videos.json has none.
double IntroSeconds(const ContentSources& src) {
    if (src.videos == nullptr) {
        return 0.0;
    }
    auto list = src.videos->find("builtIn");
    if (list == src.videos->end() || !list->is_array()) {
        return 0.0;
    }
    for (const Json& v : *list) {
        if (Str(v, "name") == "intro") {
            return v.value("seconds", 0.0);
        }
    }
    return 0.0;
}

}  // namespace

std::string IntroTimings::FormatTime(int seconds) {
    std::string out;
    // Below 600 seconds the minutes have one digit and need a leading zero; from 600 on they
    // already have two or more. For example 65 gives "01:05" and 6000 gives "100:00".
    if (seconds < 600) {
        out += '0';
    }
    out += std::to_string(seconds / 60);
    out += ':';
    if (seconds % 60 <= 9) {
        out += '0';
    }
    out += std::to_string(seconds % 60);
    return out;
}

int IntroTimings::ParseTime(const std::string& text) {
    const size_t colon = text.find(':');
    // One to four characters before the colon and exactly two after it. The cap keeps the later
    // arithmetic far inside int's range: at most 9999 * 60 + 99 = 600039.
    if (colon == std::string::npos || colon == 0 || colon > 4 || text.size() != colon + 3) {
        return -1;
    }
    auto digits = [](const std::string& s) {
        return !s.empty() &&
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string minutes = text.substr(0, colon);
    const std::string seconds = text.substr(colon + 1);
    if (!digits(minutes) || !digits(seconds)) {
        return -1;
    }
    const int t = std::stoi(minutes) * 60 + std::stoi(seconds);
    // Writing the time back rejects texts that have the right shape but are not canonical: "00:75"
    // gives 75, which is written "01:15", and "1:05" comes back as "01:05".
    return FormatTime(t) == text ? t : -1;
}

IntroTimings IntroTimings::Load(const fs::path& source, std::vector<std::string>& problems) {
    IntroTimings out;
    std::error_code ec;
    // With the error code a missing folder yields an empty range, so nothing is loaded and
    // Validate then reports the missing fallback file.
    for (const auto& entry : fs::directory_iterator(source / kFolder, ec)) {
        const std::string name = entry.path().filename().string();
        // The name must be longer than the suffix, so a bare "Timings.json" is skipped and
        // Validate can cut off the suffix and still have a language left.
        if (!entry.is_regular_file() || name.size() <= std::string(kSuffix).size() ||
            name.compare(name.size() - std::string(kSuffix).size(), std::string::npos, kSuffix) !=
                0) {
            continue;
        }
        engine::ReadResult text = engine::FileUtil::ReadBytes(entry.path());
        if (!text) {
            problems.push_back("cannot read " + entry.path().string());
            continue;
        }
        out.files[name] = text.Text();
    }
    return out;
}

void IntroTimings::Validate(const ContentSources& src, std::vector<std::string>& problems) const {
    if (files.count(kFallback) == 0) {
        problems.push_back(std::string("intro subtitles: ") + kFolder + "/" + kFallback +
                           " is missing");
    }
    // Clock texts hold whole seconds, so the length is rounded up: a clip of 42.3 s lets a
    // subtitle end at "00:43".
    const int clip = static_cast<int>(std::ceil(IntroSeconds(src)));
    for (const auto& [name, text] : files) {
        const std::string language = name.substr(0, name.size() - std::string(kSuffix).size());
        const std::string where = "intro subtitles " + name;
        if (std::none_of(src.languages.begin(), src.languages.end(),
                         [&](const auto& l) { return l.languageExportName == language; })) {
            problems.push_back(where + ": no lockit language is named \"" + language + "\"");
        }
        // Without exceptions, malformed text becomes a discarded value, which is not an object and
        // so gets the same message as a wrong layout.
        Json j = Json::parse(text, nullptr, false);
        auto list = j.is_object() ? j.find("Timings") : j.end();
        if (!j.is_object() || list == j.end() || !list->is_array() || list->empty()) {
            problems.push_back(where + ": not an object with a list \"Timings\" of entries");
            continue;
        }
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& e = (*list)[i];
            const std::string at = where + " entry " + std::to_string(i);
            if (!e.is_object() || Str(e, "Text").empty()) {
                problems.push_back(at + ": no text");
                continue;
            }
            const int begin = ParseTime(Str(e, "Begin"));
            const int end = ParseTime(Str(e, "End"));
            // A missing or non-string time reads as an empty text, which ParseTime also answers
            // with -1.
            if (begin < 0 || end < 0) {
                // An entry gets at most one time message, since comparing the times makes sense
                // only when both were readable. Equal begin and end times pass.
                problems.push_back(at + ": times \"" + Str(e, "Begin") + "\" to \"" +
                                   Str(e, "End") + "\" are not in the form mm:ss");
            } else if (end < begin) {
                problems.push_back(at + ": ends before it begins");
            } else if (end > clip) {
                problems.push_back(at + ": ends at " + Str(e, "End") + ", after the intro's " +
                                   std::to_string(clip) + " s");
            }
        }
    }
}

void IntroTimings::WriteAssets(const fs::path& assets, std::vector<std::string>& problems) const {
    for (const auto& [name, text] : files) {
        const fs::path path = assets / "Language" / name;
        if (auto r = engine::AtomicFile::Write(path, text); !r) {
            problems.push_back("cannot write " + path.string() + ": " + r.error);
        }
    }
}

}  // namespace contentgen

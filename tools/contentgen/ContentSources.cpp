/*
 * Reads the content folder into one ContentSources value: a map document assembled from one JSON
 * file per field, several standalone JSON documents, the language texts, the raw remote files and
 * the help page. Load drives it all and sends its JSON reads through ReadJson. Failures don't stop
 * the load; they are appended to the caller's problems list, so one run can report several, and a
 * returned value alone doesn't mean the content was good.
 */
#include "tools/contentgen/ContentSources.h"

#include "engine/io/FileUtil.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace contentgen {
namespace {

using Json = nlohmann::ordered_json;

// The content database's fields in their storage order; each is one source file.
constexpr const char* kMapFields[] = {
    "additionalFeature", "sectors",         "collections",   "dialogs", "quests",
    "lootBoxs",          "wheelsOfFortune", "effects",       "shop",    "flyingObjects",
    "gameEvents",        "dailyRewards",    "mapDecorations"};

// Returns null for a missing, unreadable or malformed file. Only a missing optional file is
// silent; one that exists but can't be read or parsed is reported even when optional.
std::unique_ptr<Json> ReadJson(const std::filesystem::path& file, bool required,
                               std::vector<std::string>& problems) {
    auto read = engine::FileUtil::ReadBytes(file);
    if (!read) {
        if (required || !read.missing) {
            problems.push_back("cannot read " + file.string() + ": " +
                               (read.missing ? std::string("missing") : read.error));
        }
        return nullptr;
    }
    try {
        return std::make_unique<Json>(Json::parse(read.Text()));
    } catch (const nlohmann::json::exception& e) {
        problems.push_back("malformed JSON in " + file.string() + ": " + e.what());
        return nullptr;
    }
}

}  // namespace

// Defaulted here, where Json is a complete type, because destroying the unique_ptr members needs
// its full definition.
ContentSources::ContentSources() = default;
ContentSources::~ContentSources() = default;
ContentSources::ContentSources(ContentSources&&) noexcept = default;
ContentSources& ContentSources::operator=(ContentSources&&) noexcept = default;

ContentSources ContentSources::Load(const std::filesystem::path& folder,
                                    std::vector<std::string>& problems) {
    ContentSources s;
    auto map = std::make_unique<Json>(Json::object());
    // Only "id" is taken from map.json. Without the file or the key the id becomes "orvo", though
    // a missing file is still reported.
    auto head = ReadJson(folder / "orvo" / "map.json", true, problems);
    (*map)["id"] = head && head->contains("id") ? (*head)["id"] : Json("orvo");
    // ordered_json keeps insertion order, so this loop fixes the key order of the map: "id", then
    // kMapFields from first to last. A field without a file gets no key.
    for (const char* field : kMapFields) {
        auto part = ReadJson(folder / "orvo" / (std::string(field) + ".json"), false, problems);
        if (part) {
            (*map)[field] = std::move(*part);
        }
    }
    s.map = std::move(map);
    s.resources = ReadJson(folder / "resources.json", false, problems);
    s.art = ReadJson(folder / "art" / "art.json", false, problems);
    s.sounds = ReadJson(folder / "sounds.json", false, problems);
    s.videos = ReadJson(folder / "videos.json", false, problems);
    s.credits = ReadJson(folder / "credits.json", false, problems);
    s.libraryStories = ReadJson(folder / "library" / "stories.json", false, problems);
    // Swaps null for an empty object, so these six can be dereferenced without a check.
    for (auto* p : {&s.resources, &s.art, &s.sounds, &s.videos, &s.credits, &s.libraryStories}) {
        if (!*p) {
            *p = std::make_unique<Json>(Json::object());
        }
    }

    // With ec, a missing lockits folder gives an empty range instead of throwing.
    std::error_code ec;
    std::vector<std::filesystem::path> lockitFiles;
    for (const auto& e : std::filesystem::directory_iterator(folder / "lockits", ec)) {
        if (e.path().extension() == ".json") {
            lockitFiles.push_back(e.path());
        }
    }
    // Directory order is unspecified, so sorting keeps the result repeatable. The stable partition
    // then preserves it behind English: French, English, German ends as English, French, German.
    std::sort(lockitFiles.begin(), lockitFiles.end());
    // English first: the game falls back to the first record.
    std::stable_partition(lockitFiles.begin(), lockitFiles.end(),
                          [](const auto& p) { return p.stem() == "English"; });
    for (const auto& file : lockitFiles) {
        auto j = ReadJson(file, true, problems);
        if (!j) {
            continue;
        }
        Language lang;
        lang.languageId = j->value("languageId", "");
        lang.languageName = j->value("languageName", "");
        lang.languageExportName = j->value("languageExportName", "");
        if (j->contains("texts") && (*j)["texts"].is_object()) {
            for (const auto& [k, v] : (*j)["texts"].items()) {
                if (!v.is_string()) {
                    problems.push_back("lockit \"" + k + "\" in " + file.string() +
                                       " is not a text");
                    continue;
                }
                // order keeps the keys in file order beside the texts lookup, and gains a key only
                // when it was newly inserted.
                if (lang.texts.emplace(k, v.get<std::string>()).second) {
                    lang.order.push_back(k);
                }
            }
        }
        s.languages.push_back(std::move(lang));
    }

    const auto remote = folder / "remote";
    for (auto it = std::filesystem::recursive_directory_iterator(remote, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) {
            continue;
        }
        auto read = engine::FileUtil::ReadBytes(it->path());
        if (!read) {
            problems.push_back("cannot read " + it->path().string());
            continue;
        }
        s.remoteFiles.emplace_back(it->path().lexically_relative(remote).generic_string(),
                                   read.Text());
    }
    std::sort(s.remoteFiles.begin(), s.remoteFiles.end());
    // The help page is optional; its absence adds no problem.
    auto help = engine::FileUtil::ReadBytes(folder / "help" / "index.html");
    if (help) {
        s.helpHtml = help.Text();
    }
    return s;
}

}  // namespace contentgen

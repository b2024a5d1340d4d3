/*
 * Turns the JSON item list into MonetizrItem records. Load fetches the file and passes its text to
 * Parse, which checks each row and collects complaints that Load then logs. A bad row costs only
 * itself, while text without the expected outer shape yields no database at all.
 */
#include "game/monetizr/MonetizrDatabase.h"

#include "engine/core/Log.h"
#include "engine/io/JsonUtil.h"
#include "engine/io/Resources.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace game {

// An index past the end is ignored. Later items move down one: removing 1 from three items puts
// the old item 2 at index 1.
void MonetizrDatabase::Remove(size_t index) {
    if (index < monetizrList.size()) {
        monetizrList.erase(monetizrList.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

std::optional<MonetizrDatabase> MonetizrDatabase::Parse(std::string_view json,
                                                        std::vector<std::string>* problems) {
    // Callers that pass null for problems get the same result, just without the reasons.
    auto note = [problems](std::string line) {
        if (problems != nullptr) {
            problems->push_back(std::move(line));
        }
    };
    // With exceptions turned off, malformed text gives a discarded value, which the next check
    // catches.
    auto root = nlohmann::json::parse(engine::JsonUtil::StripBom(json), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        note("not a JSON object");
        return std::nullopt;
    }
    auto list = root.find("monetizrList");
    if (list == root.end() || !list->is_array()) {
        note("no \"monetizrList\" list");
        return std::nullopt;
    }
    MonetizrDatabase db;
    size_t index = 0;
    for (const auto& row : *list) {
        // Counted before any check, so skipped rows keep their number and messages match the
        // zero-based position in the file.
        const size_t at = index++;
        if (!row.is_object()) {
            note(fmt::format("row {} is not an object", at));
            continue;
        }
        auto id = row.find("id");
        auto stars = row.find("stars");
        if (id == row.end() || !id->is_string()) {
            note(fmt::format("row {} has no text id", at));
            continue;
        }
        // The type is tested before the value is read. A number written as 3.0 is refused, 0 is
        // accepted, and the upper limit keeps the later cast to int32_t exact.
        if (stars == row.end() || !stars->is_number_integer() || stars->get<int64_t>() < 0 ||
            stars->get<int64_t>() > std::numeric_limits<int32_t>::max()) {
            note(fmt::format("row {} (\"{}\") has no whole, non-negative number of stars", at,
                             id->get<std::string>()));
            continue;
        }
        const std::string text = id->get<std::string>();
        if (std::string why = MonetizrItemIds::Problem(text); !why.empty()) {
            note(fmt::format("row {}: {}", at, why));
            continue;
        }
        // Compares with accepted rows only, so the first valid row with an id wins, and a rejected
        // one does not block a later good one.
        const bool twice = std::any_of(db.monetizrList.begin(), db.monetizrList.end(),
                                       [&](const MonetizrItem& m) { return m.id == text; });
        if (twice) {
            note(fmt::format("row {}: the id \"{}\" is listed twice", at, text));
            continue;
        }
        MonetizrItem item;
        item.SetId(text);
        item.SetStars(static_cast<int32_t>(stars->get<int64_t>()));
        db.Add(std::move(item));
    }
    return db;
}

std::optional<MonetizrDatabase> MonetizrDatabase::Load(const engine::Resources& resources,
                                                       std::string_view path) {
    const std::string file = std::string(path) + ".json";
    engine::ReadResult read = resources.LoadText(file);
    if (!read) {
        engine::Log::Warn("branded goods: the asset \"{}\" is missing", path);
        return std::nullopt;
    }
    std::vector<std::string> problems;
    std::optional<MonetizrDatabase> db = Parse(read.Text(), &problems);
    // Runs before the result is looked at, so the reason is logged even when Parse returns
    // nothing.
    for (const std::string& p : problems) {
        engine::Log::Error("content: branded goods \"{}\": {}", path, p);
    }
    return db;
}

}  // namespace game

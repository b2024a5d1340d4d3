/*
 * Reads the credits from a JSON resource into records of a title and its names. Load fetches the
 * text and logs problems, while Parse does the decoding and can be used without a file. Both
 * return an empty database on failure instead of throwing.
 */
#include "game/ui/settings/CreditsDatabase.h"

#include "engine/core/Log.h"
#include "engine/io/JsonUtil.h"
#include "engine/io/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace game {

void CreditsRecord::Remove(const std::string& name) {
    // Only the first match goes; a repeated name keeps its later entries.
    auto it = std::find(Names.begin(), Names.end(), name);
    if (it != Names.end()) {
        Names.erase(it);
    }
}

void CreditsDatabase::Remove(size_t index) {
    // An index past the end is ignored.
    if (index < Data.size()) {
        Data.erase(Data.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

CreditsDatabase CreditsDatabase::Parse(std::string_view json, std::string* error) {
    CreditsDatabase db;
    json = engine::JsonUtil::StripBom(json);
    // With exceptions turned off, bad syntax comes back as a discarded value, tested next.
    auto root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        if (error != nullptr) {
            *error = "not a JSON object";
        }
        return db;
    }
    auto sections = root.find("sections");
    if (sections == root.end() || !sections->is_array()) {
        if (error != nullptr) {
            *error = "no \"sections\" list";
        }
        return db;
    }
    for (const auto& row : *sections) {
        // Rows without a text title are skipped without setting the error.
        if (!row.is_object() || !row.contains("title") || !row["title"].is_string()) {
            continue;
        }
        CreditsRecord record;
        record.PositionId = row["title"].get<std::string>();
        // Names are optional: a title alone still makes a record.
        if (auto names = row.find("names"); names != row.end() && names->is_array()) {
            for (const auto& name : *names) {
                if (name.is_string()) {
                    record.Add(name.get<std::string>());
                }
            }
        }
        db.Add(std::move(record));
    }
    return db;
}

CreditsDatabase CreditsDatabase::Load(const engine::Resources& resources, std::string_view path) {
    const std::string file = std::string(path) + ".json";
    engine::ReadResult read = resources.LoadText(file);
    if (!read.ok) {
        engine::Log::Warn("credits: \"{}\" missing", file);
        return {};
    }
    std::string error;
    CreditsDatabase db = Parse(read.Text(), &error);
    // Parse writes the error only on failure, so an empty string means success.
    if (!error.empty()) {
        engine::Log::Error("credits: \"{}\" unreadable: {}", file, error);
    }
    return db;
}

}  // namespace game

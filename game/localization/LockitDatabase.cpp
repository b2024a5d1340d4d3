/*
 * Reads the lockit JSON into language records, writes them back, and finds or edits rows by
 * language id and position. LoadBuiltIn fetches the asset text and hands it to FromJson, which
 * rejects a wrong outer shape as a whole but drops single broken rows. Lookups walk the vectors in
 * order, so the first of two records with the same id answers; a miss comes back as null, -1, 0 or
 * false. Returned pointers reach into these vectors and must not be kept across an add or a
 * removal.
 */
#include "game/localization/LockitDatabase.h"

#include "engine/io/IoSystem.h"
#include "engine/io/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// A missing key and a value of another type are treated alike. The callers pass the record's own
// default, so a languageId of 5 instead of a string leaves "language_id" in place.
std::string TextField(const Json& j, const char* key, std::string fallback) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) {
        return fallback;
    }
    return it->get<std::string>();
}

}  // namespace

std::optional<LockitDatabase> LockitDatabase::FromJson(std::string_view text, std::string* error) {
    // A leading byte-order mark is not part of the JSON.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF) {
        text.remove_prefix(3);
    }
    // The last argument turns exceptions off, so malformed text gives a discarded value that the
    // check below turns into an error.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        if (error) {
            *error = "lockit database is not a JSON object";
        }
        return std::nullopt;
    }
    LockitDatabase out;
    auto dbIt = root.find("db");
    if (dbIt == root.end() || dbIt->is_null()) {
        return out;
    }
    if (!dbIt->is_array()) {
        if (error) {
            *error = "lockit database field \"db\" is not a list";
        }
        return std::nullopt;
    }
    for (const Json& lang : *dbIt) {
        // A language that is not an object fails the whole load, and the languages already read
        // are thrown away with it; only rows are skipped one by one.
        if (!lang.is_object()) {
            if (error) {
                *error = "lockit database holds a language that is not an object";
            }
            return std::nullopt;
        }
        LanguageRecord rec;
        rec.languageId = TextField(lang, "languageId", rec.languageId);
        rec.languageName = TextField(lang, "languageName", rec.languageName);
        rec.languageExportName = TextField(lang, "languageExportName", rec.languageExportName);
        auto rows = lang.find("lockits");
        // A language without a list of rows is still added, with no texts, so the positions of the
        // languages after it stay as in the asset.
        if (rows != lang.end() && rows->is_array()) {
            for (const Json& row : *rows) {
                if (!row.is_object()) {
                    continue;
                }
                auto id = row.find("lockitId");
                auto value = row.find("lockitValue");
                if (id == row.end() || !id->is_string() || value == row.end() ||
                    !value->is_string()) {
                    continue;  // a broken row is dropped, the rest of the language stays usable
                }
                rec.lockits.emplace_back(id->get<std::string>(), value->get<std::string>());
            }
        }
        out.db.push_back(std::move(rec));
    }
    return out;
}

std::optional<LockitDatabase> LockitDatabase::LoadBuiltIn(std::string* error) {
    engine::IoSystem* io = engine::IoSystem::Current();
    engine::Resources fallback;
    // Without a current IoSystem a local Resources does the reading, so the call does not depend
    // on one being set up.
    engine::Resources& resources = io != nullptr ? io->resources() : fallback;
    std::string path(ASSET_PATH);
    engine::ReadResult read = resources.LoadText(path);
    // The plain path is tried first, and the name with its extension only when that fails.
    if (!read.ok) {
        read = resources.LoadText(path + ".json");
    }
    if (!read.ok) {
        if (error) {
            *error = "built-in asset \"" + path + "\" is missing";
        }
        return std::nullopt;
    }
    // The text is parsed while read is still alive, and FromJson copies each string it keeps.
    return FromJson(read.Text(), error);
}

std::string LockitDatabase::ToJson() const {
    // This local array hides the member of the same name, which is why the loop below spells out
    // this->db. The ordered JSON type keeps fields in the order they are written here.
    Json db = Json::array();
    for (const LanguageRecord& rec : this->db) {
        Json rows = Json::array();
        for (const LockitRecord& row : rec.lockits) {
            rows.push_back({{"lockitId", row.lockitId}, {"lockitValue", row.lockitValue}});
        }
        db.push_back({{"languageId", rec.languageId},
                      {"languageName", rec.languageName},
                      {"languageExportName", rec.languageExportName},
                      {"lockits", std::move(rows)}});
    }
    Json root;
    root["db"] = std::move(db);
    // Indents by one space per level. The library throws here when a text is not valid UTF-8.
    return root.dump(1);
}

const LanguageRecord* LockitDatabase::Get(int32_t index) const {
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    return &db[static_cast<size_t>(index)];
}

LanguageRecord* LockitDatabase::Get(int32_t index) {
    // as_const selects the const overload, which holds the range check; without it this function
    // would call itself without end. Casting const away is allowed because this object is not
    // const.
    return const_cast<LanguageRecord*>(std::as_const(*this).Get(index));
}

const LanguageRecord* LockitDatabase::Find(std::string_view languageId) const {
    for (const LanguageRecord& rec : db) {
        if (rec.languageId == languageId) {
            return &rec;
        }
    }
    return nullptr;
}

LanguageRecord* LockitDatabase::Get(std::string_view languageId) {
    return const_cast<LanguageRecord*>(Find(languageId));
}

bool LockitDatabase::HasLanguage(std::string_view languageId) const {
    return Find(languageId) != nullptr;
}

void LockitDatabase::Remove(std::string_view languageId) {
    // Only the first record with the id goes; an unknown id leaves the list as it was.
    auto it = std::find_if(db.begin(), db.end(),
                           [&](const LanguageRecord& r) { return r.languageId == languageId; });
    if (it != db.end()) {
        db.erase(it);
    }
}

void LockitDatabase::RemoveAt(int32_t index) {
    if (index >= 0 && index < Count()) {
        db.erase(db.begin() + index);
    }
}

// Gives the position of the first match, which fits Get and RemoveAt until a record before it is
// removed.
int32_t LockitDatabase::GetIndex(std::string_view languageId) const {
    for (int32_t i = 0; i < Count(); ++i) {
        if (db[static_cast<size_t>(i)].languageId == languageId) {
            return i;
        }
    }
    return -1;
}

LockitRecord* LockitDatabase::AddLockit(std::string_view languageId) {
    LanguageRecord* rec = Get(languageId);
    if (rec == nullptr) {
        return nullptr;
    }
    // The new row starts with the placeholder id and value of LockitRecord, for the caller to fill
    // in through the pointer. The next row added to this language may move the rows and leave that
    // pointer dangling.
    rec->lockits.emplace_back();
    return &rec->lockits.back();
}

int32_t LockitDatabase::GetLockitIndex(std::string_view languageId,
                                       std::string_view lockitId) const {
    // -1 stands for an unknown language as well as an unknown row; a caller who must tell them
    // apart asks HasLanguage.
    const LanguageRecord* rec = Find(languageId);
    if (rec == nullptr) {
        return -1;
    }
    for (size_t i = 0; i < rec->lockits.size(); ++i) {
        if (rec->lockits[i].lockitId == lockitId) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void LockitDatabase::RemoveLockitAt(std::string_view languageId, int32_t index) {
    // Does not stop at the first match: each record with this id loses the row at the index if it
    // has one. With rows a, b, c an index of 1 leaves a, c, so a caller removing several rows
    // should go from the highest index down.
    for (LanguageRecord& rec : db) {
        if (rec.languageId == languageId && index >= 0 &&
            index < static_cast<int32_t>(rec.lockits.size())) {
            rec.lockits.erase(rec.lockits.begin() + index);
        }
    }
}

int32_t LockitDatabase::GetLockitCount(std::string_view languageId) const {
    const LanguageRecord* rec = Find(languageId);
    return rec == nullptr ? 0 : static_cast<int32_t>(rec->lockits.size());
}

const LockitRecord* LockitDatabase::GetLockit(std::string_view languageId, int32_t index) const {
    const LanguageRecord* rec = Find(languageId);
    // The index is checked as a signed number before the cast to size_t, which would turn -1 into
    // a huge position.
    if (rec == nullptr || index < 0 || index >= static_cast<int32_t>(rec->lockits.size())) {
        return nullptr;
    }
    return &rec->lockits[static_cast<size_t>(index)];
}

bool LockitDatabase::HasLockit(std::string_view languageId, std::string_view lockitId) const {
    // An absent language answers false rather than failing.
    return GetLockitIndex(languageId, lockitId) >= 0;
}

}  // namespace game

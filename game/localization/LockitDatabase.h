#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct LockitRecord {
    std::string lockitId = "#lockit_id";
    std::string lockitValue = "lockit_value";

    LockitRecord() = default;
    LockitRecord(std::string id, std::string value)
        : lockitId(std::move(id)), lockitValue(std::move(value)) {}
};

struct LanguageRecord {
    std::string languageId = "language_id";
    std::string languageName = "language_name";
    // The platform language name this record serves ("English").
    std::string languageExportName = "language_export_name";
    std::vector<LockitRecord> lockits;
};

// The texts of every language, one built-in asset ("Language/Lockits", stored
// as "Language/Lockits.json"):
//
//   { "db": [ { "languageId": "en", "languageName": "English",
//               "languageExportName": "English",
//               "lockits": [ { "lockitId": "ok", "lockitValue": "OK" }, ... ] },
//             ... ] }
//
// The game falls back to the first record, so English comes first. Each
// language holds one row per offered language, keyed by its platform name
// ("German" -> "Deutsch"), for the language window.
class LockitDatabase {
public:
    static constexpr std::string_view ASSET_PATH = "Language/Lockits";

    std::vector<LanguageRecord> db;

    // Parses the asset; nothing with a reason when it is not this format. A
    // missing "db" reads as an empty database.
    static std::optional<LockitDatabase> FromJson(std::string_view text,
                                                  std::string* error = nullptr);
    // Reads ASSET_PATH (with or without ".json") from the engine's built-in assets.
    static std::optional<LockitDatabase> LoadBuiltIn(std::string* error = nullptr);
    std::string ToJson() const;

    int32_t Count() const { return static_cast<int32_t>(db.size()); }
    // Null outside the list.
    const LanguageRecord* Get(int32_t index) const;
    LanguageRecord* Get(int32_t index);
    LanguageRecord* Get(std::string_view languageId);
    bool HasLanguage(std::string_view languageId) const;

    void Add(LanguageRecord record) { db.push_back(std::move(record)); }
    // By language id: records are values here, not shared objects.
    void Remove(std::string_view languageId);
    void RemoveAt(int32_t index);
    int32_t GetIndex(std::string_view languageId) const;

    LockitRecord* AddLockit(std::string_view languageId);
    int32_t GetLockitIndex(std::string_view languageId, std::string_view lockitId) const;
    void RemoveLockitAt(std::string_view languageId, int32_t index);
    int32_t GetLockitCount(std::string_view languageId) const;
    const LockitRecord* GetLockit(std::string_view languageId, int32_t index) const;
    bool HasLockit(std::string_view languageId, std::string_view lockitId) const;

private:
    const LanguageRecord* Find(std::string_view languageId) const;
};

}  // namespace game

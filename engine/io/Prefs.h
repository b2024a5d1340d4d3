#pragma once

#include "engine/io/IoResult.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The key-value store of small device-side settings, kept as one JSON file.
// A key holds an int, a float or a string; reading it as another type gives
// the default. Changes reach the disk on Save().
class Prefs {
public:
    static constexpr std::string_view kFileName = "prefs.json";

    // Loads `file` when present. A file that cannot be parsed is renamed to
    // "<file>.corrupt" so it is not overwritten, and the store starts empty.
    explicit Prefs(std::filesystem::path file);

    bool HasKey(std::string_view key) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes atomically when something changed since the last load or save.
    IoResult Save();

    const std::filesystem::path& FilePath() const { return file_; }
    bool IsDirty() const { return dirty_; }

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    const Value* Find(std::string_view key) const;
    void Put(std::string_view key, Value value);

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
};

}  // namespace engine

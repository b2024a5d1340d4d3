/*
 * Keeps typed settings in a map that the constructor fills from a JSON object and that reaches the
 * disk again only through Save. The getters look values up with Find, and the setters go through
 * Put, which sets dirty_ only when a value really changes; the deletes follow the same rule
 * themselves. Save uses that flag to skip needless writes and clears it once a write succeeds.
 * Load fills the map directly, so freshly read values don't count as changes.
 */
#include "engine/io/Prefs.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtil.h"
#include "engine/io/JsonUtil.h"

#include <cmath>
#include <limits>

namespace engine {

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

void Prefs::Load() {
    ReadResult read = FileUtil::ReadBytes(file_);
    if (!read.ok) {
        // A missing file simply means an empty store; only a failed read of an existing file
        // deserves a warning.
        if (!read.missing) {
            Log::Warn("prefs: {}; starting empty", read.error);
        }
        return;
    }
    JsonUtil::ParseResult parsed = JsonUtil::Parse(read.Text());
    if (!parsed.ok || !parsed.value.is_object()) {
        // Named like a damaged save, so a second bad file never replaces the first copy.
        static const SystemWallClock clock;
        std::filesystem::path aside = AtomicFile::MoveAside(file_, clock);
        const std::string why = parsed.ok ? "not an object" : parsed.error;
        if (aside.empty()) {
            Log::Error("prefs: {} is unreadable ({}) and could not be moved aside; starting empty",
                       file_.string(), why);
        } else {
            Log::Error("prefs: {} is unreadable ({}); kept as {} and starting empty",
                       file_.string(), why, aside.string());
        }
        return;
    }
    for (const auto& [key, value] : parsed.value.items()) {
        if (value.is_number_integer()) {
            // Out-of-range integers were never written by us; drop them rather than wrap.
            constexpr std::int64_t kMin = std::numeric_limits<int>::min();
            constexpr std::int64_t kMax = std::numeric_limits<int>::max();
            // The parser keeps non-negative integers as unsigned, and reading a huge one as int64
            // could turn it negative, so each form has its own comparison: 3000000000 exceeds
            // 2147483647 and is dropped, while -5 passes through the signed branch.
            bool fits =
                value.is_number_unsigned()
                    ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)
                    : (value.get<std::int64_t>() >= kMin && value.get<std::int64_t>() <= kMax);
            if (!fits) {
                Log::Warn("prefs: key {} holds an integer out of range; ignored", key);
                continue;
            }
            int v = value.get<int>();
            values_.emplace(key, v);
        } else if (value.is_number_float()) {
            values_.emplace(key, static_cast<float>(value.get<double>()));
        } else if (value.is_string()) {
            values_.emplace(key, value.get<std::string>());
        } else {
            Log::Warn("prefs: key {} has an unsupported type; ignored", key);
        }
    }
}

const Prefs::Value* Prefs::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// Values compare by type as well as content: float 1.0 over int 1 is a change, while storing an
// equal int again leaves dirty_ alone.
void Prefs::Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
        dirty_ = true;
    } else if (it->second != value) {
        it->second = std::move(value);
        dirty_ = true;
    }
}

bool Prefs::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

int Prefs::GetInt(std::string_view key, int fallback) const {
    const Value* v = Find(key);
    // get_if yields null for another type, so a key holding the float 2.0 gives the fallback here,
    // not 2.
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : fallback;
}

float Prefs::GetFloat(std::string_view key, float fallback) const {
    const Value* v = Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : fallback;
}

std::string Prefs::GetString(std::string_view key, std::string_view fallback) const {
    const Value* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(fallback);
}

void Prefs::SetInt(std::string_view key, int value) {
    Put(key, value);
}

void Prefs::SetFloat(std::string_view key, float value) {
    // JSON has no NaN or infinity; storing one would come back as null and be lost.
    if (!std::isfinite(value)) {
        Log::Warn("prefs: key {} set to a non-finite float; stored as 0", key);
        value = 0.0f;
    }
    Put(key, value);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

void Prefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Deleting an absent key is no change and must not cause a write.
    if (it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}

void Prefs::DeleteAll() {
    if (!values_.empty()) {
        values_.clear();
        dirty_ = true;
    }
}

IoResult Prefs::Save() {
    if (!dirty_) {
        return IoResult::Ok();
    }
    // Starting from an object rather than null makes an emptied store save as {}, which Load
    // accepts.
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // Widening to double is exact: 0.1f is written as 0.10000000149011612, and Load
                // narrows it back to the same float.
                if constexpr (std::is_same_v<T, float>) {
                    // Stored as a float so it reads back as one even when whole.
                    doc[key] = static_cast<double>(v);
                } else {
                    doc[key] = v;
                }
            },
            value);
    }
    // Strings set by the game may hold any bytes; replace invalid UTF-8 instead of throwing.
    std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    IoResult r = AtomicFile::Write(file_, text);
    // A failed write leaves dirty_ set, so the next Save tries again.
    if (r) {
        dirty_ = false;
    } else {
        Log::Error("prefs: save failed: {}", r.error);
    }
    return r;
}

}  // namespace engine

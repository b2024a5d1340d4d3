/*
 * Supplies a lasting install id and the system language as a code or an English name. The id comes
 * from the preferences, or from random digits when the stored one is missing or malformed; an
 * override can replace the language code, and the name follows it.
 */
#include "engine/platform/DeviceInfo.h"

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "engine/platform/SystemBridge.h"

#include <array>
#include <random>

namespace engine {

namespace {
// Accepts exactly 32 lower-case hex digits, so an unset, cut or upper-case value leads to a new
// id.
bool LooksLikeId(const std::string& s) {
    if (s.size() != 32) {
        return false;
    }
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}
}  // namespace

std::string DeviceInfo::InstallId() {
    std::string id = prefs_->GetString(kInstallIdKey);
    if (LooksLikeId(id)) {
        return id;
    }
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    id.clear();
    // Four 32-bit words give 8 digits each, lowest four bits first: 0x1234abcd becomes "dcba4321".
    for (int i = 0; i < 4; ++i) {
        uint32_t word = rd();
        for (int k = 0; k < 8; ++k) {
            id.push_back(kHex[(word >> (4 * k)) & 0xF]);
        }
    }
    prefs_->SetString(kInstallIdKey, id);
    // A failed save is only logged and the id is still returned.
    if (auto r = prefs_->Save(); !r.ok) {
        Log::Warn("device: install id not saved: {}", r.error);
    }
    return id;
}

std::string DeviceInfo::SystemLanguageCode() const {
    if (!languageOverride_.empty()) {
        return languageOverride_;
    }
    return SystemBridge::PreferredLanguageCode();
}

std::string DeviceInfo::SystemLanguageName() const {
    return LanguageName(SystemLanguageCode());
}

std::string DeviceInfo::LanguageName(std::string_view code) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 30> kNames{{
        {"ar", "Arabic"},    {"bg", "Bulgarian"}, {"ca", "Catalan"},    {"cs", "Czech"},
        {"da", "Danish"},    {"de", "German"},    {"el", "Greek"},      {"en", "English"},
        {"es", "Spanish"},   {"et", "Estonian"},  {"fi", "Finnish"},    {"fr", "French"},
        {"he", "Hebrew"},    {"hu", "Hungarian"}, {"id", "Indonesian"}, {"it", "Italian"},
        {"ja", "Japanese"},  {"ko", "Korean"},    {"lt", "Lithuanian"}, {"lv", "Latvian"},
        {"nl", "Dutch"},     {"no", "Norwegian"}, {"pl", "Polish"},     {"pt", "Portuguese"},
        {"ro", "Romanian"},  {"ru", "Russian"},   {"sv", "Swedish"},    {"tr", "Turkish"},
        {"uk", "Ukrainian"}, {"zh", "Chinese"},
    }};
    // The match is exact, so "en" gives "English" while "en-US" or an empty code gives "Unknown".
    for (const auto& [c, name] : kNames) {
        if (c == code) {
            return std::string(name);
        }
    }
    return "Unknown";
}

}  // namespace engine

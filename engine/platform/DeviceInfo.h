#pragma once

#include <string>
#include <string_view>

namespace engine {

class Prefs;

// Facts about the device. The install id is made once and kept in the
// preferences, standing in for a hardware id that the desktop does not give.
class DeviceInfo {
public:
    static constexpr std::string_view kInstallIdKey = "device_install_id";

    explicit DeviceInfo(Prefs& prefs) : prefs_(&prefs) {}

    // 32 lower-case hex digits, the same on every run of this data folder.
    std::string InstallId();
    // "en", "de", ...; empty when undetermined.
    std::string SystemLanguageCode() const;
    // The platform's language name ("English", "German", ...); "Unknown" when undetermined.
    std::string SystemLanguageName() const;
    static std::string LanguageName(std::string_view code);
    void SetLanguageOverride(std::string code) { languageOverride_ = std::move(code); }

    const std::string& appVersion() const { return appVersion_; }
    void SetAppVersion(std::string version) { appVersion_ = std::move(version); }

private:
    Prefs* prefs_;
    std::string languageOverride_;
    std::string appVersion_ = "0.1.0";
};

}  // namespace engine

#pragma once

#include "engine/core/Component.h"
#include "game/localization/LockitDatabase.h"
#include "game/localization/SystemLanguage.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

// Every text the player reads, by lockit id, in the chosen language.
class LanguageManager final : public engine::Component {
public:
    static constexpr std::string_view PlayerLanguageKey = "PlayerLanguageKey";

    // Fills "[$?#{0}#?$]" for an id the language does not have.
    static constexpr std::string_view MISSING_FORMAT_PREFIX = "[$?#";
    static constexpr std::string_view MISSING_FORMAT_SUFFIX = "#?$]";

    SystemLanguage CurrentLanguage() const { return currentLanguage; }

    // Stored choice, else the device's language (Unknown counts as English);
    // then loads the built-in database and fills the texts.
    void Init();
    // Uses the given database instead of the built-in one (tools, tests).
    void Init(LockitDatabase database);

    std::string GetLockit(std::string_view lockitId,
                          const std::vector<std::string>& params = {}) const;
    bool HasLockit(std::string_view lockitId) const;
    void ChangeLanguage(SystemLanguage newLanguage);
    void SavePlayerLanguage();
    std::vector<SystemLanguage> GetAllLanguages() const;

    void SetLockit();
    void FillLockit(const LanguageRecord& record);

    const LockitDatabase& Lockits() const { return lockits; }

    // The device's language, from the platform's device facts.
    static SystemLanguage DeviceLanguage();

    // Replaces "{i}" by params[i] one index after another.
    static std::string FillParams(std::string text, const std::vector<std::string>& params);

protected:
    void Awake() override;

private:
    void ChooseLanguage();

    LockitDatabase lockits;
    SystemLanguage currentLanguage = SystemLanguage::English;
    std::unordered_map<std::string, std::string> lockit;
};

}  // namespace game

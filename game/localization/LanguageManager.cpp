/*
 * Keeps the current language and a map from text ids to its texts. Starting up takes the stored
 * choice or else the device's language, then fills the map from the database record whose export
 * name matches. A later change refills the map, saves the choice and dispatches an event. Lookups
 * read only that map, so an id it lacks comes back between the missing-text markers. Without a
 * preference store the language lasts only for the run.
 */
#include "game/localization/LanguageManager.h"

#include "engine/core/Log.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlatformServices.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"

namespace game {
namespace {

engine::Prefs* CurrentPrefs() {
    engine::IoSystem* io = engine::IoSystem::Current();
    return io != nullptr ? &io->prefs() : nullptr;
}

}  // namespace

SystemLanguage LanguageManager::DeviceLanguage() {
    engine::PlatformServices* platform = engine::PlatformServices::Current();
    if (platform == nullptr) {
        return SystemLanguage::Unknown;
    }
    return SystemLanguageFromName(platform->device().SystemLanguageName());
}

void LanguageManager::Awake() {
    GameManager::Register(GameManager::LanguageManager, this);
}

void LanguageManager::ChooseLanguage() {
    engine::Prefs* prefs = CurrentPrefs();
    if (prefs != nullptr && prefs->HasKey(PlayerLanguageKey)) {
        // The stored number is taken as it is; if no record carries that language's name,
        // SetLockit falls back.
        currentLanguage = static_cast<SystemLanguage>(prefs->GetInt(PlayerLanguageKey));
        return;
    }
    currentLanguage = DeviceLanguage();
    if (currentLanguage == SystemLanguage::Unknown) {
        currentLanguage = SystemLanguage::English;
    }
    // The first pick is stored as well, so later starts keep it even if the device's language
    // changes.
    SavePlayerLanguage();
}

void LanguageManager::Init() {
    // The language must be chosen before SetLockit, which searches the database by it.
    ChooseLanguage();
    std::string error;
    auto loaded = LockitDatabase::LoadBuiltIn(&error);
    if (!loaded) {
        engine::Log::Error("localization: {}; every text shows its id", error);
        // An empty database makes SetLockit clear the map, so lookups find nothing and return the
        // marked id.
        lockits = LockitDatabase{};
    } else {
        lockits = std::move(*loaded);
    }
    SetLockit();
}

void LanguageManager::Init(LockitDatabase database) {
    ChooseLanguage();
    lockits = std::move(database);
    SetLockit();
}

void LanguageManager::SetLockit() {
    std::string_view name = SystemLanguageName(currentLanguage);
    for (int32_t i = 0; i < lockits.Count(); ++i) {
        const LanguageRecord* rec = lockits.Get(i);
        if (rec->languageExportName == name) {
            FillLockit(*rec);
            return;
        }
    }
    // The stored choice stays as it is; only this run falls back.
    currentLanguage = SystemLanguage::English;
    if (lockits.Count() == 0) {
        engine::Log::Error("localization: the lockit database has no language");
        lockit.clear();
        return;
    }
    // The fallback texts come from the database's first record, so the order of its records
    // matters.
    FillLockit(*lockits.Get(0));
}

void LanguageManager::FillLockit(const LanguageRecord& record) {
    lockit.clear();
    for (const LockitRecord& row : record.lockits) {
        lockit.emplace(row.lockitId, row.lockitValue);  // the first row of an id wins
    }
}

std::string LanguageManager::FillParams(std::string text, const std::vector<std::string>& params) {
    // One pass per parameter: "{0} of {1}" with "3" and "5" becomes "3 of {1}", then "3 of 5". A
    // placeholder without a parameter stays in the text.
    for (size_t i = 0; i < params.size(); ++i) {
        std::string placeholder = "{";
        placeholder.append(std::to_string(i)).append("}");
        std::string out;
        out.reserve(text.size());
        size_t from = 0;
        for (size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, from)) {
            out.append(text, from, at - from);
            out.append(params[i]);
            // The search resumes after the placeholder in the old text, so a value containing its
            // own placeholder cannot loop. Later passes do read inserted values: a first value of
            // "{1}" is replaced by the second parameter.
            from = at + placeholder.size();
        }
        // Copies what follows the last match, or the whole text when there was none.
        out.append(text, from, std::string::npos);
        text = std::move(out);
    }
    return text;
}

std::string LanguageManager::GetLockit(std::string_view lockitId,
                                       const std::vector<std::string>& params) const {
    auto it = lockit.find(std::string(lockitId));
    if (it == lockit.end()) {
        return std::string(MISSING_FORMAT_PREFIX) + std::string(lockitId) +
               std::string(MISSING_FORMAT_SUFFIX);
    }
    return FillParams(it->second, params);
}

bool LanguageManager::HasLockit(std::string_view lockitId) const {
    return lockit.count(std::string(lockitId)) != 0;
}

void LanguageManager::ChangeLanguage(SystemLanguage newLanguage) {
    currentLanguage = newLanguage;
    SetLockit();
    SavePlayerLanguage();
    // The event goes out last, so listeners that look up texts already get the new ones.
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Dispatch(EventManager::LANGUAGE_CHANGED);
    }
}

void LanguageManager::SavePlayerLanguage() {
    engine::Prefs* prefs = CurrentPrefs();
    if (prefs == nullptr) {
        engine::Log::Debug("localization: no preference store, language not stored");
        return;
    }
    prefs->SetInt(PlayerLanguageKey, static_cast<int>(currentLanguage));
    prefs->Save();
}

std::vector<SystemLanguage> LanguageManager::GetAllLanguages() const {
    std::vector<SystemLanguage> out;
    // The result follows the order of AllSystemLanguages, not that of the database.
    for (SystemLanguage lang : AllSystemLanguages()) {
        std::string_view name = SystemLanguageName(lang);
        for (const LanguageRecord& rec : lockits.db) {
            if (rec.languageExportName == name) {
                out.push_back(lang);
                // Stopping at the first match keeps a language with two records from being listed
                // twice.
                break;
            }
        }
    }
    return out;
}

}  // namespace game

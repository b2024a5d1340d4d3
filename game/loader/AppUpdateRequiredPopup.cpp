/*
 * Decides whether the installed app is too old to go on, and either shows a blocking popup or runs
 * the caller's callback. ShowIfNeeded starts a coroutine that fetches a JSON version file;
 * IsUpdateRequired then picks this platform's entry, turns both versions into numbers and compares
 * them. The callback runs at each exit of the coroutine except the one that shows the popup, so a
 * caller waiting for it stays halted while the popup is up. UpdateApp leads to the store page,
 * built from a shared base and the package name.
 */
#include "game/loader/AppUpdateRequiredPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Http.h"
#include "engine/io/IoSystem.h"
#include "engine/io/JsonUtil.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Image.h"
#include "game/core/Config.h"
#include "game/loader/AppUpdateRequiredVersions.h"
#include "game/loader/ExternalLink.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace game {
namespace {

std::string& StorePageBase() {
    // Built on first use and returned by reference, so SetStorePageBase can replace the text for
    // all later StorePageUrl calls.
    static std::string base = "https://store.example/apps/details?id=";
    return base;
}

bool ReadVersions(std::string_view text, AppUpdateRequiredVersions& out) {
    // With exceptions off, bad JSON gives a discarded value, which is not an object, so it leaves
    // through the same check as a file whose root is a list.
    nlohmann::json j = nlohmann::json::parse(engine::JsonUtil::StripBom(text), nullptr, false);
    if (!j.is_object()) {
        return false;
    }
    auto data = j.find("Data");
    if (data == j.end() || !data->is_array()) {
        return false;
    }
    for (const nlohmann::json& entry : *data) {
        if (!entry.is_object()) {
            continue;
        }
        AppUpdateRequiredVersionData d;
        auto platform = entry.find("Platform");
        auto version = entry.find("Version");
        // A missing or non-text field stays an empty string and the entry is still kept: an empty
        // Version fails later in VersionNumber, so no update is demanded.
        if (platform != entry.end() && platform->is_string()) {
            d.Platform = platform->get<std::string>();
        }
        if (version != entry.end() && version->is_string()) {
            d.Version = version->get<std::string>();
        }
        out.Data.push_back(std::move(d));
    }
    return true;
}

}  // namespace

void AppUpdateRequiredPopup::SetStorePageBase(std::string_view base) {
    StorePageBase() = std::string(base);
}

std::string AppUpdateRequiredPopup::StorePageUrl() {
    return StorePageBase() + std::string(Config::PACKAGE_NAME);
}

void AppUpdateRequiredPopup::Awake() {
    SetActivity(false);
}

void AppUpdateRequiredPopup::SetActivity(bool isActive) {
    shown_ = isActive;
    if (engine::Image* image = background.Get()) {
        image->SetEnabled(isActive);
    }
    if (engine::GameObject* body = content.Get()) {
        body->SetActive(isActive);
    }
}

void AppUpdateRequiredPopup::ShowIfNeeded(std::function<void()> onNotRequiredAppUpdate) {
    StartRoutine(CheckAppVersion(std::move(onNotRequiredAppUpdate)));
}

void AppUpdateRequiredPopup::UpdateApp() {
    ExternalLink::Open(StorePageUrl());
}

std::optional<long long> AppUpdateRequiredPopup::VersionNumber(std::string_view version) {
    long long parts[3] = {0, 0, 0};
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        if (start > version.size()) {
            return std::nullopt;
        }
        size_t end = version.find('.', start);
        std::string_view part = version.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Plain decimal digits only: no sign, no blanks, nothing after the number.
        if (part.empty() || part.size() > 9) {
            // An empty part comes from "1..0" or a trailing dot. Nine digits at most keep the
            // weighted sum near 10^13, well within long long.
            return std::nullopt;
        }
        long long value = 0;
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops at the first non-digit without an error, so "4b" parses as 4; the
        // pointer test is what turns it down.
        if (ec != std::errc() || ptr != part.data() + part.size() || value < 0) {
            return std::nullopt;
        }
        parts[i] = value;
        if (end == std::string_view::npos) {
            if (i < 2) {
                return std::nullopt;
            }
            start = version.size() + 1;
        } else {
            start = end + 1;
        }
    }
    return parts[0] * 10000 + parts[1] * 100 + parts[2];
}

bool AppUpdateRequiredPopup::IsUpdateRequired(std::string_view fileText,
                                              std::string_view installed) {
    AppUpdateRequiredVersions versions;
    if (!ReadVersions(fileText, versions)) {
        engine::Log::Warn("update check: the version file does not parse");
        return false;
    }
    const AppUpdateRequiredVersionData* entry = nullptr;
    for (const auto& d : versions.Data) {
        if (d.Platform == RuntimePlatform) {
            // The first entry of the platform wins; later duplicates are not looked at.
            entry = &d;
            break;
        }
    }
    if (entry == nullptr) {
        engine::Log::Info("update check: no entry for {}", RuntimePlatform);
        return false;
    }
    std::optional<long long> required = VersionNumber(entry->Version);
    std::optional<long long> have = VersionNumber(installed);
    if (!required || !have) {
        engine::Log::Warn("update check: cannot compare \"{}\" with \"{}\"", entry->Version,
                          installed);
        return false;
    }
    // Equal versions pass: 10400 against 10400 is false, while 10309 against 10400 asks for the
    // update.
    return *have < *required;
}

std::string AppUpdateRequiredPopup::InstalledVersion() const {
    if (installedVersion) {
        return *installedVersion;
    }
    if (engine::PlatformServices* platform = engine::PlatformServices::Current()) {
        return platform->device().appVersion();
    }
    return {};
}

engine::Routine AppUpdateRequiredPopup::CheckAppVersion(
    std::function<void()> onNotRequiredAppUpdate) {
    // The lambda refers to the parameter, which lives in the coroutine frame, so it is still valid
    // after the co_await below.
    auto proceed = [&onNotRequiredAppUpdate] {
        if (onNotRequiredAppUpdate) {
            onNotRequiredAppUpdate();
        }
    };
    engine::IoSystem* io = engine::IoSystem::Current();
    if (io == nullptr) {
        engine::Log::Debug("update check: no network, loading goes on");
        proceed();
        co_return;
    }
    std::shared_ptr<engine::HttpRequest> request =
        io->http().Get(Config::APP_UPDATE_REQUIRED_URL());
    co_await request;
    if (!request->Ok()) {
        engine::Log::Info("update check: \"{}\" {}", request->Url(),
                          engine::HttpErrorName(request->Error()));
        proceed();
        co_return;
    }
    if (IsUpdateRequired(request->BodyText(), InstalledVersion())) {
        engine::Log::Info("update check: this app version must be updated");
        SetActivity(true);
        co_return;
    }
    proceed();
}

}  // namespace game

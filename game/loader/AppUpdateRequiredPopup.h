#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

// Blocks the loader when the installed app is older than the content server
// allows. Every failure of the check lets loading go on.
class AppUpdateRequiredPopup final : public engine::Component {
public:
    static constexpr std::string_view RuntimePlatform = "Android";

    // Where the store page of an app id is; a setting, like the content server.
    static void SetStorePageBase(std::string_view base);
    static std::string StorePageUrl();

    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Image> background;
    // The installed version; unset reads the platform's.
    std::optional<std::string> installedVersion;

    void SetActivity(bool isActive);
    bool IsShown() const { return shown_; }
    void ShowIfNeeded(std::function<void()> onNotRequiredAppUpdate);
    void UpdateApp();

    // a*10000 + b*100 + c of the first three parts; nothing when a part is
    // missing or not a number.
    static std::optional<long long> VersionNumber(std::string_view version);
    // True when the file requires more than `installed` on this platform;
    // false for every failure (unreadable text, no entry, bad versions).
    static bool IsUpdateRequired(std::string_view fileText, std::string_view installed);

protected:
    void Awake() override;

private:
    engine::Routine CheckAppVersion(std::function<void()> onNotRequiredAppUpdate);
    std::string InstalledVersion() const;

    bool shown_ = false;
};

}  // namespace game

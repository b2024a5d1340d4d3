/*
 * Starts the game on the map for the social tests and gives short ways to reach its running parts,
 * tap through its settings and read back what it logged. BootSocial has to come first, and its
 * game has to stay alive, because the accessors dereference GameManager's static pointers without
 * a check. The helpers keep no state of their own: each call looks at the current game or at the
 * log in the data folder.
 */
#pragma once

#include "engine/platform/LocalSocialLogin.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/save/PlayerManager.h"
#include "game/social/FacebookConnectWindow.h"
#include "game/social/FacebookController.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"
#include "game/ui/settings/SettingsWindow.h"
#include "tests/game/shop/ShopBoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::socialtest {

using shoptest::AnalyticsLog;
using shoptest::CountLogged;
using shoptest::Logged;

// The game as the app starts it, on the map with the saved progress of the
// map fixture (its social id empty); `platform` scripts the stand-ins.
inline std::unique_ptr<testsupport::TestGame> BootSocial(
    const std::filesystem::path& dataDir, engine::PlatformServices::Options platform = {}) {
    shoptest::BootOptions o;
    o.platform = std::move(platform);
    return shoptest::BootShop(dataDir, o);
}

inline FacebookController& Social() {
    return *GameManager::FacebookController;
}
inline engine::LocalSocialLogin& StandIn(testsupport::TestGame& game) {
    return game.platform()->social();
}
inline PlayerManager& Player() {
    return *GameManager::PlayerManager;
}
inline WindowManager& Windows() {
    return *GameManager::WindowManager;
}
inline UIController& Ui() {
    return *GameManager::UIController;
}
// Null when the creator holds no such window or one of another type, so a test should check the
// result before using it.
inline SettingsWindow* Settings() {
    return dynamic_cast<SettingsWindow*>(Ui().windowsCreator->Get(WindowType::SettingsWindow));
}
inline FacebookConnectWindow* ConnectWindow() {
    return dynamic_cast<FacebookConnectWindow*>(
        Ui().windowsCreator->Get(WindowType::FacebookConnectWindow));
}
// False for an empty reference, and also for a button that is active itself but sits under an
// inactive parent.
inline bool Shown(const engine::Ref<engine::Button>& button) {
    return button && button->gameObject()->activeInHierarchy();
}
inline int32_t Amount(Config::Resources r) {
    return Player().GetResource(r);
}

// The map's rewards the windows offer: the content's rows without NONE.
inline std::vector<FacebookReward> MapRewards() {
    // The rows keep the order of the content. The current map must have an additional feature
    // entry, since the result is dereferenced directly.
    std::vector<FacebookReward> out;
    for (const FacebookReward& r :
         GameManager::ContentManager->GetAdditionalFeature(GameManager::MapId)->facebookRewards) {
        if (r.type != Config::Resources::NONE) {
            out.push_back(r);
        }
    }
    return out;
}

// Settings, then its social button, as the player taps them.
inline void TapSettingsSocialButton(testsupport::TestGame& game) {
    // Opening is skipped when settings is already the last window, so the helper can be called
    // again without stacking another one.
    if (!Windows().IsLastWindow(Settings())) {
        Ui().ShowSettingsWindow();
        game.StepFrames(2);
    }
    // A failed ASSERT leaves only this helper; the calling test carries on after it.
    ASSERT_TRUE(Windows().IsLastWindow(Settings()));
    Settings()->facebookButton->Press();
    game.StepFrames(3);
}

// Both the service and the event name must match; the hits keep the order of the log.
inline std::vector<Logged> SocialEvents(const std::filesystem::path& dataDir,
                                        const std::string& event) {
    std::vector<Logged> out;
    for (const Logged& l : AnalyticsLog(dataDir)) {
        if (l.service == "social" && l.event == event) {
            out.push_back(l);
        }
    }
    return out;
}

}  // namespace game::socialtest

#pragma once

#include "engine/io/AtomicFile.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/platform/LocalBrandedGoods.h"
#include "engine/ui/RecyclingList.h"
#include "game/monetizr/MonetizrManager.h"
#include "game/monetizr/MonetizrPopupWindow.h"
#include "game/monetizr/MonetizrShopScrollView.h"
#include "game/monetizr/MonetizrShopWindow.h"
#include "game/shop/ui/ShopWindowsCreator.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"
#include "tests/game/map/MapHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace game::monetizrtest {

using namespace maptest;

// The built-in assets with "Monetizr/Monetizr.json" replaced by `asset`, or
// without it when `asset` is empty: every other folder links to the build's.
inline std::filesystem::path AssetsWith(const std::filesystem::path& dir,
                                        const std::optional<std::string>& asset) {
    namespace fs = std::filesystem;
    const fs::path root = dir / "assets";
    fs::create_directories(root);
    for (const auto& entry : fs::directory_iterator(engine::IoSystem::DefaultAssetDir())) {
        if (entry.path().filename() != "Monetizr") {
            fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        }
    }
    if (asset) {
        EXPECT_TRUE(engine::AtomicFile::Write(root / "Monetizr" / "Monetizr.json", *asset));
    }
    return root;
}

// The game as the app boots it, to the map's finished start-up. With
// `assets` the built-in assets are read from there.
inline std::unique_ptr<testsupport::TestGame> BootToMapWith(
    const std::filesystem::path& dataDir, const std::string& saveFixture,
    const std::filesystem::path& assets = {}) {
    ResetStatics();
    if (!saveFixture.empty()) {
        PlaceSave(dataDir, saveFixture);
    }
    auto game = Boot(LANTERNHALL_DEFAULT_CONTENT_URL, dataDir);
    if (!assets.empty()) {
        game->io().resources().SetRoot(assets);
    }
    EXPECT_TRUE(RunToMap(*game));
    CloseDailyGiftsWhenShown(*game);
    return game;
}

// The map scene again, as after a played location.
inline void ReloadMap(testsupport::TestGame& game) {
    game.LoadScene(Config::MAP_SCENE_ID);
    EXPECT_TRUE(game.RunUntil([] { return Map() != nullptr && Map()->startedUp(); }, 600,
                              "the map's start-up"));
    game.StepFrames(3);
}

inline UIController& Ui() {
    return *GameManager::UIController;
}
inline WindowManager& Windows() {
    return *GameManager::WindowManager;
}
inline engine::Prefs& Prefs() {
    return engine::IoSystem::Current()->prefs();
}
inline MonetizrShopWindow* GoodsShop() {
    return dynamic_cast<MonetizrShopWindow*>(Ui().shopWindowsCreator->MonetizrShopWindow());
}
inline MonetizrPopupWindow* Popup() {
    return Ui().windowsCreator->MonetizrPopupWindow();
}
inline bool IsStacked(const BaseWindow* window) {
    for (IWindow* w : Windows().Windows()) {
        if (w == window) {
            return true;
        }
    }
    return false;
}
inline bool RedDotShown() {
    engine::GameObject* dot = Ui().monetizrShopRedNotification.Get();
    return dot != nullptr && dot->activeSelf();
}
inline MonetizrShopScrollView& ShopList() {
    return *GoodsShop()->monetizrShopScrollView;
}
// The shop on top with its rows in and any scroll finished.
inline void SettleShop(testsupport::TestGame& game) {
    game.StepSeconds(1.5);
}

}  // namespace game::monetizrtest

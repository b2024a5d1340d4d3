/*
 * Follows the connect window from login to claim, both as opened from the settings on the map and
 * as opened inside a hidden-object scene. The tests compare the player's amounts before and after
 * the claim, read the save file back, and wait for the flying icons, because the window closes
 * only when they have landed. The global DisableBackButton is part of what is checked: it is set
 * on the claim face and must be cleared once the window is gone.
 */
#include "engine/ui/Image.h"
#include "game/drops/DropController.h"
#include "game/drops/SimpleDropController.h"
#include "game/hidden_object/HOUIController.h"
#include "game/hidden_object/HOWindowsCreator.h"
#include "game/map/MapController.h"
#include "game/social/FacebookConnectHOWindow.h"
#include "game/social/FacebookRewardSlot.h"
#include "tests/game/hidden_object/HoHarness.h"
#include "tests/game/social/SocialHarness.h"

#include <gtest/gtest.h>

#include <map>

namespace game {
namespace {

using namespace socialtest;

using Amounts = std::map<Config::Resources, int32_t>;

// Takes the player's present amount of each rewarded resource. It is keyed by type, so two
// snapshots made from the same list can be compared directly.
Amounts Current(const std::vector<FacebookReward>& rewards) {
    Amounts out;
    for (const FacebookReward& r : rewards) {
        out[r.type] = Amount(r.type);
    }
    return out;
}

// The window shown from the settings and logged in, on the claim face.
FacebookConnectWindow* LoggedInWindow(testsupport::TestGame& game) {
    TapSettingsSocialButton(game);
    FacebookConnectWindow* window = ConnectWindow();
    EXPECT_TRUE(Windows().IsLastWindow(window));
    // The login's answer arrives over the next frames, and only then does the claim button replace
    // the login button.
    window->facebookButton->Press();
    game.StepFrames(3);
    EXPECT_TRUE(Shown(window->claimButton));
    return window;
}

TEST(SocialConnectWindow, ShowsTheMapsRewardsWithoutItsNoneRows) {
    testsupport::TempDir dir;
    auto game = BootSocial(dir.path());
    TapSettingsSocialButton(*game);
    FacebookConnectWindow* window = ConnectWindow();
    ASSERT_TRUE(Windows().IsLastWindow(window));
    game->StepFrames(1);
    EXPECT_TRUE(window->subCanvasPanel->activeSelf());
    const std::vector<FacebookReward> rewards = MapRewards();
    // The sample map lists crystals and energy among NONE rows.
    ASSERT_EQ(rewards.size(), 2u);
    ASSERT_EQ(window->facebookRewards.size(), rewards.size());
    size_t shown = 0;
    // The window has a fixed set of cells, so those beyond the list must be hidden: with two
    // rewards, cells 0 and 1 are active and the rest are not.
    for (size_t i = 0; i < window->rewardSlots.size(); ++i) {
        FacebookRewardSlot* slot = window->rewardSlots[i].Get();
        const bool active = slot->gameObject()->activeSelf();
        EXPECT_EQ(active, i < rewards.size()) << i;
        if (active) {
            ++shown;
            EXPECT_EQ(window->facebookRewards[i].type, rewards[i].type);
            EXPECT_EQ(slot->resourceValueText->text(), std::to_string(rewards[i].value));
            EXPECT_TRUE(slot->resourceImage->sprite() != nullptr);
        }
    }
    // Catches a window with fewer cells than rewards, which the checks inside the loop alone would
    // let pass.
    EXPECT_EQ(shown, rewards.size());
    EXPECT_TRUE(Shown(window->facebookButton));
    EXPECT_TRUE(Shown(window->closeButton));
    EXPECT_FALSE(Shown(window->claimButton));
    EXPECT_FALSE(GameManager::DisableBackButton);
}

// Each reward once, saved at the claim; the window closes when the last icon
// lands, and a second tap before that grants nothing.
TEST(SocialConnectWindow, TheClaimGrantsEachRewardOnceSavesAndClosesWhenTheIconsLand) {
    testsupport::TempDir dir;
    auto game = BootSocial(dir.path());
    FacebookConnectWindow* window = LoggedInWindow(*game);
    const std::vector<FacebookReward> rewards = MapRewards();
    const Amounts before = Current(rewards);

    // Two presses with no frame between them, so the second comes while the icons of the first are
    // still in flight. With 10 owned and a reward of 5 the result must be 15, not 20.
    window->claimButton->Press();
    window->claimButton->Press();
    Amounts expected = before;
    for (const FacebookReward& r : rewards) {
        expected[r.type] += r.value;
    }
    // The amounts are complete at the press itself; the icons that land later add nothing, as the
    // same check after the landing shows.
    EXPECT_EQ(Current(rewards), expected);
    // Saved with the claim, the social id with it.
    const SaveData saved = shoptest::SavedGame(dir.path());
    for (const FacebookReward& r : rewards) {
        EXPECT_EQ(shoptest::SavedAmount(saved, r.type), expected[r.type]);
    }
    EXPECT_EQ(saved.playerInfo->facebookId, engine::LocalSocialLogin::kDefaultUserId);
    // Icons fly and the window waits for them, Back blocked.
    EXPECT_GT(GameManager::MapController->dropController->FlyingCount(), 0u);
    EXPECT_TRUE(Windows().IsLastWindow(window));
    EXPECT_TRUE(GameManager::DisableBackButton);

    ASSERT_TRUE(
        game->RunUntil([&] { return !Windows().IsLastWindow(window); }, 900, "the icons landing"));
    EXPECT_FALSE(window->gameObject()->activeSelf());
    EXPECT_FALSE(GameManager::DisableBackButton);
    EXPECT_EQ(Current(rewards), expected);
    // Back to the settings it was opened from.
    EXPECT_TRUE(Windows().IsLastWindow(Settings()));

    // The reward is one-time: the settings now log in directly.
    Social().Logout();
    // The stored id outlives the logout, so the button now takes the path of a returning player:
    // it logs in without the window and the amounts stay as they were.
    TapSettingsSocialButton(*game);
    EXPECT_FALSE(Windows().IsLastWindow(window));
    EXPECT_TRUE(Social().IsLoggedIn());
    EXPECT_EQ(Current(rewards), expected);
}

TEST(SocialConnectWindow, WithNothingToClaimTheWindowClosesAtOnce) {
    testsupport::TempDir dir;
    auto game = BootSocial(dir.path());
    // A map whose list holds only NONE rows (content data, edited in memory).
    auto* feature = const_cast<AdditionalFeature*>(
        GameManager::ContentManager->GetAdditionalFeature(GameManager::MapId));
    ASSERT_NE(feature, nullptr);
    // Replaced before the window is opened, so the list the window shows is built from these empty
    // rows.
    feature->facebookRewards = std::vector<FacebookReward>(AdditionalFeature::MaxFacebookRewards);
    FacebookConnectWindow* window = LoggedInWindow(*game);
    EXPECT_TRUE(window->facebookRewards.empty());
    ASSERT_TRUE(GameManager::DisableBackButton);
    window->claimButton->Press();
    // No frame is stepped after the press: with no icons to wait for, the claim closes the window
    // and frees Back by itself, and still saves the social id.
    EXPECT_FALSE(Windows().IsLastWindow(window));
    EXPECT_FALSE(GameManager::DisableBackButton);
    EXPECT_EQ(shoptest::SavedGame(dir.path()).playerInfo->facebookId,
              engine::LocalSocialLogin::kDefaultUserId);
}

// The scene's window: its own bar, the icons flying to its counters.
TEST(SocialConnectHOWindow, ClaimsInTheSceneToItsOwnCountersAndCloses) {
    testsupport::TempDir dir;
    auto game = hotest::BootToMap(dir.path());
    ASSERT_TRUE(hotest::LaunchPicture(*game, "lucys_trunk"));
    HOUIController* ui = GameManager::HOUIController.Get();
    ASSERT_NE(ui, nullptr);
    auto* window = dynamic_cast<FacebookConnectHOWindow*>(
        ui->windowsCreator->Get(HOWindowsCreator::Window::FacebookConnectHOWindow));
    ASSERT_NE(window, nullptr);
    // Cleared here so that the true expected after the login can only come from the window's claim
    // face.
    GameManager::DisableBackButton = false;
    ui->ShowFacebookConnectHOWindow();
    game->StepFrames(2);
    ASSERT_TRUE(Windows().IsLastWindow(window));
    // The bar with the counters stays hidden on the connect face and appears only with the claim.
    EXPECT_FALSE(window->topPanelObject->activeSelf());
    window->facebookButton->Press();
    game->StepFrames(3);
    ASSERT_TRUE(Shown(window->claimButton));
    EXPECT_TRUE(window->topPanelObject->activeInHierarchy());
    EXPECT_TRUE(GameManager::DisableBackButton);

    const std::vector<FacebookReward> rewards = MapRewards();
    // Read after the login and before the claim, so the differences below come from the claim
    // alone.
    const Amounts before = Current(rewards);
    // The icons of each reward aim at its counter; others leave the screen.
    const engine::Vec3 crystals = window->specialCurrencyPanelTransform->position();
    // The target is the panel's position plus a fixed offset: a panel at (100, 600) would give
    // (140, 620). The energy panel has an offset of its own.
    EXPECT_EQ(window->TargetOf(Config::Resources::SPECIAL_CURRENCY),
              (crystals + engine::Vec3{40.0f, 20.0f, 0.0f}));
    const engine::Vec3 energy = window->energyPanelTransform->position();
    EXPECT_EQ(window->TargetOf(Config::Resources::ENERGY),
              (energy + engine::Vec3{25.0f, 20.0f, 0.0f}));
    const engine::Vec3 wood = window->TargetOf(Config::Resources::WOOD);
    // Wood has no counter in this bar, so its icons head for a point left of the screen.
    EXPECT_LT(wood.x, 0.0f);

    window->claimButton->Press();
    window->claimButton->Press();
    // In the scene the icons are flown by this controller, not by the map's dropController.
    auto* drops = engine::GameObject::FindObjectOfType<SimpleDropController>();
    ASSERT_NE(drops, nullptr);
    EXPECT_GT(drops->FlyingCount(), 0u);
    for (const FacebookReward& r : rewards) {
        EXPECT_EQ(Amount(r.type), before.at(r.type) + r.value) << Config::ResourceName(r.type);
    }
    ASSERT_TRUE(
        game->RunUntil([&] { return !Windows().IsLastWindow(window); }, 900, "the icons landing"));
    EXPECT_FALSE(GameManager::DisableBackButton);
    EXPECT_EQ(shoptest::SavedGame(dir.path()).playerInfo->facebookId,
              engine::LocalSocialLogin::kDefaultUserId);
}

}  // namespace
}  // namespace game

/*
 * Checks the bubbles that stand over the map's sectors: which kind a sector gets, where it is
 * drawn, what a tap on it does and when it goes away. Tooltips() keeps them by kind and sector id
 * and answers null where there is none, so most checks ask it again after a change in the player's
 * resources, the selection on the map or the clock. Bubbles come and go at once in that lookup,
 * but their scale and position are animated, so tests step time before they measure them. A
 * selected sector is lifted, carries its own bubbles up and shrinks the others.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/Common.h"
#include "game/core/Helper.h"
#include "game/map/MapSector.h"
#include "game/map/SectorWindowParts.h"
#include "game/map/tooltips/SpecialObjectTooltip.h"
#include "game/map/tooltips/TooltipBarClearance.h"
#include "game/map/tooltips/UnavailableSectorTooltip.h"
#include "game/map/tooltips/UnlockTooltip.h"
#include "game/map/tooltips/UpgradeReadyTooltip.h"
#include "game/map/tooltips/VideoTooltip.h"
#include "tests/game/map/SectorHarness.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace sectortest;

class WorldTooltipsTest : public ::testing::Test {
protected:
    // The bubbles expected in the tests follow from kProgress: the start sector's next level is
    // paid for, that of sector_9 is not, and sector_12 lies beyond the stars held.
    void SetUp() override { game = BootToMap(data.path(), kProgress); }
    void TearDown() override {
        game.reset();
        ResetStatics();
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(WorldTooltipsTest, TheMapPutsABubbleOnEverySectorThatHasSomethingToDo) {
    // Owned with its next level paid for; owned without; locked; out of reach.
    ASSERT_NE(Tooltips()->GetUpgradeReadyTooltip("sector_46"), nullptr);
    EXPECT_EQ(Tooltips()->GetUpgradeReadyTooltip("sector_46")->gameObject()->name(),
              "UpgradeReadyTooltip_sector_46");
    EXPECT_EQ(Tooltips()->GetUpgradeReadyTooltip("sector_9"), nullptr);
    ASSERT_NE(Tooltips()->GetUnlockTooltip("sector_7"), nullptr);
    // An unlock bubble stands there before the sector can be paid for; readiness just swaps which
    // of its two containers is active.
    EXPECT_FALSE(Tooltips()->GetUnlockTooltip("sector_7")->IsComplete());
    EXPECT_FALSE(Tooltips()->GetUnlockTooltip("sector_7")->unlockReadyContainer->activeSelf());
    EXPECT_TRUE(Tooltips()->GetUnlockTooltip("sector_7")->unlockNotReadyContainer->activeSelf());
    EXPECT_EQ(Tooltips()->GetUnlockTooltip("sector_12"), nullptr);
    // Each stands at its sector's anchor of its kind.
    EXPECT_EQ(Tooltips()->GetUnlockTooltip("sector_7")->CachedPosition(),
              SectorObject("sector_7")->GetTooltipPosition(TooltipData::TooltipType::Unlock));
    EXPECT_EQ(Tooltips()->GetUpgradeReadyTooltip("sector_46")->CachedPosition(),
              SectorObject("sector_46")->GetTooltipPosition(TooltipData::TooltipType::Upgrade));

    // Resources move the bubbles: the upgrade offer follows the cost rows, the
    // unlock bubble turns ready with the sector coins, and land the stars now
    // reach gets one on the next coin change.
    Player()->AddResource(R::WOOD, -3);
    // The level costs 2 wood and 4 are held: three less leaves 1 and withdraws the offer, and
    // giving them back brings it up again.
    EXPECT_EQ(Tooltips()->GetUpgradeReadyTooltip("sector_46"), nullptr);
    Player()->AddResource(R::WOOD, 3);
    EXPECT_NE(Tooltips()->GetUpgradeReadyTooltip("sector_46"), nullptr);
    Player()->AddResource(R::SECTOR_CURRENCY, 300);
    EXPECT_TRUE(Tooltips()->GetUnlockTooltip("sector_7")->IsComplete());
    Player()->SetResource(R::STARS, 40);
    // The stars alone change nothing yet, because a change of stars does not look for new bubbles.
    // A single sector coin is enough to set that off.
    EXPECT_EQ(Tooltips()->GetUnlockTooltip("sector_12"), nullptr);
    Player()->AddResource(R::SECTOR_CURRENCY, 1);
    EXPECT_NE(Tooltips()->GetUnlockTooltip("sector_12"), nullptr);
    // The bubble is ahead of the sector here: it appears although the sector's own activity has
    // not been brought up to date.
    EXPECT_EQ(SectorObject("sector_12")->Activity(), MapSector::SectorActivity::Unavailable);
}

TEST_F(WorldTooltipsTest, ALiftedSectorTakesItsBubblesUpAndHidesEveryOtherOne) {
    UpgradeReadyTooltip* own = Tooltips()->GetUpgradeReadyTooltip("sector_46");
    UnlockTooltip* other = Tooltips()->GetUnlockTooltip("sector_7");
    // Lets the bubbles finish appearing, so that the scales and positions read later come from the
    // lift alone.
    game->StepSeconds(1.0);
    TapSector(*game, "sector_46");
    game->StepSeconds(0.6);
    // Lifted near the top, the bubble is drawn lower by what keeps it below the top bar.
    const auto* clearance = own->gameObject()->GetComponent<TooltipBarClearance>();
    ASSERT_NE(clearance, nullptr);
    EXPECT_FLOAT_EQ(own->transform()->position().x, own->PickupPosition().x);
    // PickupPosition is where the lifted bubble belongs, without the correction. The push is taken
    // off when it is drawn, so code that needs the true place must not read it from the transform.
    EXPECT_FLOAT_EQ(own->transform()->position().y, own->PickupPosition().y - clearance->push());
    EXPECT_FLOAT_EQ(own->PickupPosition().y, own->CachedPosition().y + SectorTooltip::PickUpOffset);
    // Other bubbles are hidden by shrinking, not by removal, so the pointer stays good and the
    // bubble can grow back later.
    EXPECT_LT(other->transform()->localScale().x, 0.05f);

    Map()->Deselect(false);
    game->StepSeconds(1.1);
    // The push is part of the drawn position at rest too, not just while lifted, so it has to be
    // allowed for here as well.
    EXPECT_FLOAT_EQ(own->transform()->position().y, own->CachedPosition().y - clearance->push());
    EXPECT_FLOAT_EQ(other->transform()->localScale().x, TooltipController::TooltipScale);
}

// The bubble's pictures are read again when its tree changes: a part added
// that reaches under the bar pushes it lower, and once that part is gone the
// push is what it was.
TEST_F(WorldTooltipsTest, APartAddedToABubbleOrRemovedChangesItsPush) {
    UpgradeReadyTooltip* own = Tooltips()->GetUpgradeReadyTooltip("sector_46");
    ASSERT_NE(own, nullptr);
    game->StepSeconds(1.0);
    TapSector(*game, "sector_46");
    game->StepSeconds(0.6);
    const auto* clearance = own->gameObject()->GetComponent<TooltipBarClearance>();
    ASSERT_NE(clearance, nullptr);
    // Measured while lifted and at rest, as the value to compare with once the extra part has come
    // and gone.
    const float before = clearance->push();
    // Far taller than the bubble itself, so its top is sure to reach under the bar whatever the
    // bubble's own pictures do.
    engine::Image* tall = SectorWindowParts::Picture(
        "TallPart", own->transform(), {0.0f, 2000.0f}, {10.0f, 4000.0f},
        ResourceLoader::LoaderType::UI_ELEMENTS, "", {1.0f, 1.0f, 1.0f, 1.0f});
    game->StepFrames(2);
    EXPECT_GT(clearance->push(), before);
    engine::Destroy(tall->gameObject());
    // Frames are needed after both changes: the push is worked out again while the game runs, not
    // inside the call that adds or destroys the part.
    game->StepFrames(2);
    EXPECT_FLOAT_EQ(clearance->push(), before);
}

TEST_F(WorldTooltipsTest, RemovingTheUpgradeOfferHidesTheSectorsOtherBubbles) {
    // The sector already has its upgrade offer, so it now holds two bubbles of different kinds at
    // once.
    Tooltips()->AddSpecialObjectTooltip("sector_46", "old_letter");
    SpecialObjectTooltip* found = Tooltips()->GetSpecialObjectTooltip("sector_46");
    ASSERT_NE(found, nullptr);
    game->StepSeconds(1.0);
    EXPECT_FLOAT_EQ(found->transform()->localScale().x, TooltipController::TooltipScale);
    Tooltips()->RemoveUpgradeReadyTooltip("orvo", "sector_46");
    game->StepSeconds(0.3);
    EXPECT_EQ(Tooltips()->GetUpgradeReadyTooltip("sector_46"), nullptr);
    // Only the offer is taken out of the lookup. The found object's bubble is shrunk but still
    // exists, which is why its pointer can be read here.
    EXPECT_LT(found->transform()->localScale().x, 0.05f);
    // Removing what is not there does nothing.
    Tooltips()->RemoveUpgradeReadyTooltip("orvo", "sector_46");
    Tooltips()->RemoveUnlockTooltip("orvo", "sector_46");
}

TEST_F(WorldTooltipsTest, TheSpecialObjectBubbleShowsAsManyObjectsAsItHasImages) {
    // Five calls, four different objects, three images: the second old_letter is dropped as a
    // duplicate, and golden_seed finds no image left and is ignored.
    for (const char* id :
         {"old_letter", "silver_locket", "old_letter", "music_box", "golden_seed"}) {
        Tooltips()->AddSpecialObjectTooltip("sector_46", id);
    }
    SpecialObjectTooltip* bubble = Tooltips()->GetSpecialObjectTooltip("sector_46");
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->gameObject()->name(), "SpecialObjectTooltip_sector_46");
    EXPECT_EQ(bubble->UsedSpecialObjects(),
              (std::vector<std::string>{"old_letter", "silver_locket", "music_box"}));
    EXPECT_FALSE(bubble->HasSpecialObject("golden_seed"));
    // Image i belongs to object i, so the order in which objects were added is the order on
    // screen.
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(bubble->specialObjectsImages[i]->sprite()) << i;
        EXPECT_EQ(bubble->specialObjectsImages[i]->sprite()->name, bubble->UsedSpecialObjects()[i]);
    }
    // A tap lifts the sector, a second drops it back.
    game->StepSeconds(1.0);
    // OnClick looks at whether the sector is already selected, so the same call first lifts it and
    // then drops it.
    bubble->OnClick();
    game->StepSeconds(0.6);
    EXPECT_TRUE(SectorObject("sector_46")->Selected());
    bubble->OnClick();
    game->StepSeconds(0.6);
    EXPECT_FALSE(SectorObject("sector_46")->Selected());
}

TEST_F(WorldTooltipsTest, ASectorWithNothingToPlayShowsOneShortBubblePerTap) {
    TapSector(*game, "sector_50");
    UnavailableSectorTooltip* bubble = Tooltips()->GetUnavailableSectorTooltip("sector_50");
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->gameObject()->name(), "UnavailableSectorTooltip_sector_50");
    EXPECT_FALSE(Stacked(WindowType::SectorUnlockWindow));
    // Without this the next tap would meet a sector that is still selected and not count as a new
    // one.
    Map()->Deselect(true);
    TapSector(*game, "sector_50");
    // The same pointer as before: a tap while the bubble still plays reuses it and adds no second
    // one.
    EXPECT_EQ(Tooltips()->GetUnavailableSectorTooltip("sector_50"), bubble);
    size_t bubbles = 0;
    // Goes over every sector of the map, so a bubble put on the wrong sector would be counted too.
    for (const auto& [id, ref] : MapController::sectors) {
        bubbles += Tooltips()->GetUnavailableSectorTooltip(id) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(bubbles, 1u);
    // Gone once its animation has played.
    game->StepSeconds(2.5);
    EXPECT_EQ(Tooltips()->GetUnavailableSectorTooltip("sector_50"), nullptr);
    Map()->Deselect(true);
    TapSector(*game, "sector_50");
    // Once the first bubble has gone, a tap makes a new one; the limit holds for the time it is
    // shown, not for the whole session.
    EXPECT_NE(Tooltips()->GetUnavailableSectorTooltip("sector_50"), nullptr);
}

TEST_F(WorldTooltipsTest, TappingABubbleOpensWhatItOffers) {
    game->StepSeconds(1.0);
    UpgradeReadyTooltip* ready = Tooltips()->GetUpgradeReadyTooltip("sector_46");
    // TapUi presses the button where it stands on the screen, so the camera is brought to the
    // sector first.
    Map()->MapCamera()->GotoSector(SectorObject("sector_46"));
    game->StepFrames(2);
    TapUi(*game, ready->myButton.Get());
    game->StepSeconds(0.6);
    EXPECT_TRUE(SectorObject("sector_46")->Selected());
    EXPECT_TRUE(Stacked(WindowType::SectorUpgradeWindow));
    EXPECT_EQ(GameManager::SectorId, "sector_46");
    GameManager::WindowManager->RemoveWindow();
    // Closing the window leaves the sector lifted. It is put down here because the running bubble
    // behaves differently over a lifted sector.
    Map()->Deselect(false);
    game->StepSeconds(1.0);

    // A running upgrade's bubble: the speed-up when its sector is down, a drop when up.
    Upgrades()->StartUpgrade("orvo", "sector_46");
    UpgradeTooltip* running = Tooltips()->GetUpgradeTooltip("sector_46");
    ASSERT_NE(running, nullptr);
    running->OnClick();
    game->StepSeconds(0.6);
    EXPECT_TRUE(SectorObject("sector_46")->Selected());
    EXPECT_TRUE(Stacked(WindowType::SpeedUpUpgradeWindow));
    EXPECT_EQ(Windows()->SpeedUpUpgradeWindow()->MySectorId(), "sector_46");
    // Just the window goes; the sector stays up, so the next click on the same bubble takes the
    // other way and drops it.
    GameManager::WindowManager->RemoveWindow();
    running->OnClick();
    game->StepSeconds(0.6);
    EXPECT_FALSE(SectorObject("sector_46")->Selected());
    EXPECT_FALSE(Stacked(WindowType::SpeedUpUpgradeWindow));
}

TEST_F(WorldTooltipsTest, APortsBubblesShowItsWaitAndItsVideo) {
    // A port's wait: time and bar only; at its end the port offers its next step.
    Player()->UnlockSector("orvo", "sector_3");
    const int64_t now = Common::UTCNowTimestamp();
    // The wait's start and end are handed over directly as text, two seconds apart, so no upgrade
    // has to be started for the port.
    Tooltips()->AddUpgradeTooltip("orvo", "sector_3", false, true,
                                  Helper::ToDateTimeText(now, Common::Clock()),
                                  Helper::ToDateTimeText(now + 2, Common::Clock()));
    UpgradeTooltip* wait = Tooltips()->GetUpgradeTooltip("sector_3");
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(wait->UpgradeBuilding());
    EXPECT_TRUE(wait->upgradePortObject->activeSelf());
    EXPECT_FALSE(wait->upgradeSectorObject->activeSelf());
    EXPECT_EQ(wait->TotalTime(), 2);
    game->StepSeconds(4.0);
    // A port's wait clears itself away when its time is up and needs no collecting tap, unlike a
    // sector's upgrade, whose bubble stays until it is tapped or paid off.
    EXPECT_EQ(Tooltips()->GetUpgradeTooltip("sector_3"), nullptr);
    EXPECT_NE(Tooltips()->GetUpgradeReadyTooltip("sector_3"), nullptr);

    // A step waiting for its video: a tap selects the port and asks for its building window.
    Tooltips()->AddVideoTooltip("orvo", "sector_3");
    VideoTooltip* video = Tooltips()->GetVideoTooltip("sector_3");
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->gameObject()->name(), "VideoTooltip_sector_3");
    video->OnClick();
    game->StepSeconds(0.6);
    EXPECT_EQ(GameManager::SectorId, "sector_3");
    EXPECT_TRUE(Stacked(WindowType::BuildingUpgradeWindow));
    // Empties the whole window stack, so no window is left over the map when the video bubble is
    // removed.
    GameManager::WindowManager->Clear();
    Tooltips()->RemoveVideoTooltip("orvo", "sector_3");
    game->StepFrames(2);
    EXPECT_EQ(Tooltips()->GetVideoTooltip("sector_3"), nullptr);
}

TEST_F(WorldTooltipsTest, TheTutorialCanHideTheWholeLayer) {
    UpgradeReadyTooltip* ready = Tooltips()->GetUpgradeReadyTooltip("sector_46");
    Tooltips()->ForceVisibility(false);
    // The bubble is hidden through its parents and keeps its place in the lookup, so showing the
    // layer again brings back the same object.
    EXPECT_FALSE(ready->gameObject()->activeInHierarchy());
    EXPECT_FALSE(Tooltips()->IsVisible());
    Tooltips()->ForceVisibility(true);
    EXPECT_TRUE(ready->gameObject()->activeInHierarchy());
}

// The sample's start sector: a new game can pay its first level at once.
TEST(WorldTooltipsNewGameTest, ANewGameCanPayTheStartSectorsFirstLevel) {
    // This test has no fixture, so it does the clearing itself, before the boot and after the game
    // is gone.
    ResetStatics();
    testsupport::TempDir data;
    // Booted without saved progress, unlike the tests above, so what the player holds is what a
    // new game gives.
    auto game = BootToMap(data.path());
    EXPECT_TRUE(Map()->CheckIfSectorCanBeUpgraded("orvo", "sector_46"));
    EXPECT_NE(Tooltips()->GetUpgradeReadyTooltip("sector_46"), nullptr);
    EXPECT_GT(GameManager::ContentManager->GetResource(R::SECTOR_CURRENCY)->price, 0);
    game.reset();
    ResetStatics();
}

}  // namespace
}  // namespace game

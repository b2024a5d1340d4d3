/*
 * Opens locations from different saves and checks the play that the set-up prepares: its search
 * mode, its special object, its item list and the scores it starts from. Most checks read the
 * scene logic while the start screen still covers it; others tap that screen to see the HUD, the
 * timer and the effects change over. Some tests open a location several times in one running game,
 * so the inventory carries over between passes, while a test that needs another save destroys the
 * game and resets the statics first.
 */
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/hidden_object/HoTimer.h"
#include "game/hidden_object/ReelCombo.h"
#include "game/hidden_object/SepiaPostprocess.h"
#include "game/ui/MobileBlurBlend.h"
#include "tests/game/hidden_object/HoPlayHarness.h"

#include <gtest/gtest.h>

#include <set>

// A play's set-up once scene 3 is built: the search mode, the special object,
// the items to find, and the start screen that starts the play.
namespace game {
namespace {

using namespace hoplay;
using T = HoType::Type;

class HoSetUpTest : public ::testing::Test {
protected:
    // Static managers outlive a test, so they are reset, after the game that uses them is gone, to
    // keep one test's state out of the next.
    void TearDown() override {
        game.reset();
        ResetStatics();
    }
    // Boots only as far as the game itself; each test then opens its location with the modes or
    // stars it needs.
    void Boot(const std::string& fixture, bool debugTools = false) {
        game = BootWith(data.path(), fixture, debugTools);
    }

    // Destroyed after the game because it is declared before it, so the data folder stays in place
    // as long as the game exists.
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(HoSetUpTest, SuccessivePlaysCycleThroughTheModesAndABrokenListFallsBackToWords) {
    Boot("launch_progress.json");
    // The modes and index are put in place before the location opens; the last two fields are the
    // mode expected on screen and the index expected to be left for the next play.
    struct Case {
        const char* what;
        std::vector<T> modes;
        int32_t index;
        T played;
        int32_t next;
    };
    // The next index is one further, wrapping at the end of the list: 2 of three modes gives 0. An
    // index of 5 in a list of two starts again at 0, so it plays the first mode and leaves 1. An
    // entry that cannot be played falls back to words but still uses up its turn, while an empty
    // list leaves 0.
    const std::vector<Case> cases = {
        {"from index 2", {T::WORDS, T::IMAGES, T::SHAPES}, 2, T::SHAPES, 0},
        {"then the first again", {T::WORDS, T::IMAGES, T::SHAPES}, 0, T::WORDS, 1},
        {"no modes at all", {}, 0, T::WORDS, 0},
        {"a list that shrank under the index", {T::IMAGES, T::SHAPES}, 5, T::IMAGES, 1},
        {"a value that is no play mode", {T::LOOPED_MODES, T::IMAGES}, 0, T::WORDS, 1},
        {"the testing mode without the debug tools", {T::TEST}, 0, T::WORDS, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(OpenLocation(*game, "lucys_trunk", c.modes, c.index)) << c.what;
        EXPECT_EQ(Logic()->CurrentHoType(), c.played) << c.what;
        // The logic and the panel each keep a mode, and the two have to agree or the panel would
        // list items in another way than the play expects.
        EXPECT_EQ(Panel()->CurrentHoType(), c.played) << c.what;
        EXPECT_EQ(GameManager::CurrentLoopedHoModeIndex, c.next) << c.what;
    }
    // The testing aid that tints the items to find is off without the debug tools.
    Logic()->SelectAllItems();
    EXPECT_EQ(Logic()->searchHOItemList.front()->itemRenderer->color(), engine::Color::White());
}

TEST_F(HoSetUpTest, OnlyTheSpecialObjectOfTheCurrentStarsStaysAndIsNeverAnItemToFind) {
    // Two stars on a location with special objects at 0, 1 and 2 stars.
    Boot("ho_two_stars.json");
    // The order matters: the second pass adds the object to the inventory of the same running
    // game, so the pass without it has to come first.
    for (bool owned : {false, true}) {
        SCOPED_TRACE(owned ? "the third one owned" : "none owned");
        if (owned) {
            GameManager::PlayerManager->Inventory().AddToInventory("orvo", "sector_46",
                                                                   "lucys_trunk", "music_box");
        }
        ASSERT_TRUE(OpenLocation(*game, "lucys_trunk"));
        EXPECT_FALSE(ItemNamed("old_letter")->gameObject()->activeSelf());
        EXPECT_FALSE(ItemNamed("silver_locket")->gameObject()->activeSelf());
        // Owning the object for the current stars hides it, and no object of another star count
        // takes its place: the list is then empty.
        EXPECT_EQ(ItemNamed("music_box")->gameObject()->activeSelf(), !owned);
        if (owned) {
            EXPECT_TRUE(Logic()->specialItemsList.empty());
        } else {
            EXPECT_EQ(Logic()->specialItemsList, (std::vector<HoItem*>{ItemNamed("music_box")}));
        }
        // 6 to 10 items: 8 at two stars, none of them special, none twice.
        EXPECT_EQ(Logic()->itemCount, 8);
        ASSERT_EQ(Logic()->searchHOItemList.size(), 8u);
        // A set drops duplicates, so eight distinct pointers prove that no item was picked twice.
        std::set<HoItem*> distinct(Logic()->searchHOItemList.begin(),
                                   Logic()->searchHOItemList.end());
        EXPECT_EQ(distinct.size(), 8u);
        for (HoItem* item : Logic()->searchHOItemList) {
            EXPECT_FALSE(Logic()->CurrentLocation()->hoLocation.IsSpecialItem(item->Id()))
                << item->Id();
            EXPECT_TRUE(item->Active());
        }
        EXPECT_EQ(Logic()->cacheStar, 2);
    }
}

TEST_F(HoSetUpTest, TheStartScreenCoversTheSetUpPlayAndItsTapStartsIt) {
    Boot("launch_progress.json");
    ASSERT_TRUE(OpenLocation(*game, "lucys_trunk"));
    HOSceneLogic* logic = Logic();
    EXPECT_EQ(logic->CurrentHoState(), HOSceneLogic::HOGameState::Start);
    EXPECT_FALSE(logic->SceneStarted());
    EXPECT_TRUE(StartScreen()->gameObject()->activeSelf());
    EXPECT_FALSE(Ui()->IsHUDVisible());
    EXPECT_TRUE(Ui()->blurBlend->gameObject()->activeSelf());
    // No dialog manager: the opening dialog is passed over and Back works again.
    EXPECT_FALSE(GameManager::DisableBackButton);
    // The scores start from the location's values.
    const HOLocation& ho = logic->CurrentLocation()->hoLocation;
    EXPECT_EQ(logic->hintScore, ho.hintScore);
    EXPECT_EQ(logic->precisionScore, ho.precisionScore);
    EXPECT_EQ(logic->itemScore, 0);

    // Releases before the play starts count nothing.
    const engine::Vec2 picture = OnScreen({-900.0f, 500.0f, 0.0f});
    game->Tap(picture);
    EXPECT_EQ(logic->precisionScore, ho.precisionScore);
    EXPECT_FALSE(logic->wrongTapObject->activeSelf());

    game->Tap(CentreOf(StartScreen()));
    // Two frames are shorter than the delay, so the play has not begun although the screen is
    // already hiding.
    game->StepFrames(2);
    // The tap's 0.1 s delay.
    EXPECT_EQ(logic->CurrentHoState(), HOSceneLogic::HOGameState::Start);
    EXPECT_TRUE(StartScreen()->IsHiding());
    // A second tap during the delay must neither disturb the start nor count as a miss; the 0.2 s
    // that follow carry the play past the delay.
    game->Tap(CentreOf(StartScreen()));
    game->StepSeconds(0.2);
    EXPECT_EQ(logic->CurrentHoState(), HOSceneLogic::HOGameState::Play);
    EXPECT_TRUE(logic->SceneStarted());
    EXPECT_FALSE(StartScreen()->gameObject()->activeSelf());
    EXPECT_TRUE(Ui()->IsHUDVisible());
    EXPECT_FALSE(Ui()->blurBlend->gameObject()->activeSelf());
    // The timer runs hidden from the scene's time and a second: it only feeds the time score.
    HoTimer* timer = logic->_hoTimer.Get();
    EXPECT_TRUE(timer->IsActive());
    // The 0.15 s allow for the time already played since the delay ended. With a scene time of 300
    // the timer should read between 300.75 and 300.95.
    EXPECT_NEAR(timer->GetRemainingTime(), ho.sceneTime + 1 - 0.15, 0.1);
    EXPECT_FALSE(GameManager::IsComboMultiplierAssigned);
    // The tutorial is over in this save: the pause button shows.
    EXPECT_TRUE(Ui()->IsPauseButtonShown());
}

TEST_F(HoSetUpTest, ASepiaLocationStartsSepiaAndFadesWithItsFirstTimeAnimation) {
    Boot("ho_every_location.json");
    ASSERT_TRUE(OpenLocation(*game, "henrys_house"));
    ASSERT_EQ(Logic()->CurrentLocation()->postprocessType, Location::PostprocessType::Sepia);
    // The effect is a component on the scene's own camera, so it is looked up there and its
    // enabled state is what the test follows.
    auto* sepia = Logic()->HoCamera()->gameObject()->GetComponent<SepiaPostprocess>();
    EXPECT_TRUE(sepia->isActiveAndEnabled());
    EXPECT_TRUE(StartScreen()->firstTimeAnimation);
    ASSERT_TRUE(TapStartScreen(*game));
    // By now the fade is over and the component is switched off altogether, not just left without
    // a visible effect.
    game->StepSeconds(1.5);
    EXPECT_FALSE(sepia->isActiveAndEnabled());
}

// Three finds in quick succession raise the bonus to 3 in a save that still has stars to earn.
// With all of them held it stays at 1.
TEST_F(HoSetUpTest, APlayThatHoldsEveryStarGrowsNoComboBonus) {
    struct Case {
        const char* fixture;
        bool grows;
    };
    for (const Case& c : {Case{"ho_all_stars.json", false}, Case{"launch_progress.json", true}}) {
        SCOPED_TRACE(c.fixture);
        Boot(c.fixture);
        ASSERT_TRUE(StartPlay(*game, "lucys_trunk"));
        for (int find = 0; find < 3; ++find) {
            HoItem* item = TappableItem();
            ASSERT_NE(item, nullptr);
            ASSERT_TRUE(TapItem(*game, item));
            game->StepSeconds(0.5);
        }
        EXPECT_EQ(Logic()->_reelCombo->CurrentBonus(), c.grows ? 3 : 1);
        // The next case needs a different save, so this game and its statics have to go before
        // Boot() is called again.
        game.reset();
        ResetStatics();
    }
}

// Without the debug tools the same mode falls back to words. With them the usual pick by star
// count is passed over and the list is as long as the builder's own.
TEST_F(HoSetUpTest, TheTestingModeListsEveryItemWithTheDebugTools) {
    Boot("launch_progress.json", true);
    ASSERT_TRUE(OpenLocation(*game, "lucys_trunk", {T::TEST}));
    EXPECT_EQ(Logic()->CurrentHoType(), T::TEST);
    EXPECT_EQ(Logic()->searchHOItemList.size(), Builder()->hoItemList.size());
    EXPECT_EQ(Logic()->itemCount, static_cast<int32_t>(Builder()->hoItemList.size()));
    Logic()->SelectAllItems();
    // The tint is pure red on each listed item, whereas without the debug tools the same call
    // leaves the colour white.
    for (HoItem* item : Logic()->searchHOItemList) {
        EXPECT_EQ(item->itemRenderer->color(), (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
    }
    // Its special objects are put into the inventory.
    for (const char* id : {"old_letter", "silver_locket", "music_box"}) {
        EXPECT_TRUE(GameManager::PlayerManager->Inventory().IsItemInInventory(
            "orvo", "sector_46", "lucys_trunk", id, false))
            << id;
    }
}

}  // namespace
}  // namespace game

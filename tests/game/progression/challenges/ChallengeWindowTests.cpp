/*
 * Drives the challenge list, its reward panel, the entrance window and the countdown labels on the
 * map against a challenge file from a local server. A test builds the JSON, boots the game with
 * it, gives the locations scores that turn into stars, then opens windows and presses buttons
 * while stepping the game itself. Results are checked in the window, in the managers and, where a
 * claim or a start must survive a sudden end, in the save on disk. Boot must come before Scores,
 * and Scores before Open, since each reads what the one before it set up.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"
#include "game/core/Helper.h"
#include "game/decoration/MapDecorationManager.h"
#include "game/flying/FlyingObjectManager.h"
#include "game/loot/LootBoxManager.h"
#include "game/offers/ClaimRewardVideoBookPopup.h"
#include "game/progression/challenges/ui/ChallengeEntranceWindow.h"
#include "game/progression/challenges/ui/ChallengeIconViewer.h"
#include "game/progression/challenges/ui/ChallengeResourceView.h"
#include "game/progression/challenges/ui/ChallengeRewardsView.h"
#include "game/progression/challenges/ui/ChallengeScrollView.h"
#include "game/progression/challenges/ui/ChallengeSlot.h"
#include "game/progression/challenges/ui/ChallengeTimerPanel.h"
#include "game/progression/challenges/ui/ChallengeWindow.h"
#include "game/progression/challenges/ui/EventChallengeTimer.h"
#include "game/shop/ShopManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"
#include "tests/game/progression/challenges/ChallengeWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace challengetest;

// Tiers of 5, 10 and 15 stars paying coins.
Json CoinTiers() {
    return Json::array({Tier(5), Tier(10), Tier(15)});
}

// Gives the first `count` of the four ids, in this order; tests rely on the positions as slot
// indices.
Json Locations(int count) {
    Json list = Json::array();
    for (const char* id : {"lucys_trunk", "greenhouse", "henrys_house", "old_harbour"}) {
        if (static_cast<int>(list.size()) < count) {
            list.push_back(HoLocation(id));
        }
    }
    return list;
}

class ChallengeWindowTest : public ::testing::Test {
protected:
    // The game must be gone before the statics it uses are cleared.
    void TearDown() override {
        game.reset();
        startup_test::ResetStatics();
    }
    std::filesystem::path Data() const { return dir.path() / "data"; }

    void Boot(Json challenge) {
        if (!server) {
            server = std::make_unique<ChallengeServer>(dir.path(), File(Json::array({challenge})));
        } else {
            server->SetFile(File(Json::array({challenge})));
        }
        // Destroys the old game before a new one is built. The assignment alone would build the
        // new one first and have two games share the statics for a while.
        game.reset();
        game = BootChallenges(Data(), server->Url());
    }
    static Json Main(Json locations, Json tiers = CoinTiers()) {
        // A day and half an hour long: "01d 00h" left for the whole test.
        Json c = ChallengeJson("win_main", T0 - 10, T0 + 88200, "", std::move(locations));
        c["RewardsGroup"] = std::move(tiers);
        return c;
    }
    // The saved sums the play scores would have made.
    void Scores(const std::vector<int32_t>& sums) {
        // Needs a running main challenge, so the game must have been booted with one. The shorter
        // of the two lists decides how many locations get a score.
        const game::Challenge& c = *Challenges().GetMainChallenge();
        for (size_t i = 0; i < sums.size() && i < c.Locations.size(); ++i) {
            // Each location is made the played one before its score is added, as a real round
            // would do it.
            Challenges().EnableChallenge(c.Locations[i], Type::MAIN);
            Challenges().AddScore(c.Id, c.Locations[i].HoChallengeLocation.Id, sums[i]);
        }
        // Leaves no challenge in play, so the tests start from the plain map; the save then holds
        // the scores as well.
        Challenges().DisableChallenge();
        GameManager::PlayerManager->SaveData();
    }

    static WindowsCreator* Creator() { return GameManager::UIController->windowsCreator.Get(); }
    static ChallengeWindow* Window() {
        return dynamic_cast<ChallengeWindow*>(Creator()->Get(WindowType::ChallengeWindow));
    }
    // Looked up anew on each call, because a restart within a test replaces the windows.
    static ChallengeEntranceWindow* Entrance() {
        return dynamic_cast<ChallengeEntranceWindow*>(
            Creator()->Get(WindowType::ChallengeEntranceWindow));
    }
    static ChallengeRewardsView* Rewards() { return Window()->_rewardsView.Get(); }
    static bool Shown(const engine::Component* c) {
        return c != nullptr && c->gameObject()->activeInHierarchy();
    }
    static ChallengeIconViewer* Icon() {
        return engine::GameObject::FindObjectOfType<ChallengeIconViewer>(true);
    }
    // Opens the main challenge, slot 0, and waits until its list and rewards are filled.
    void Open() {
        GameManager::UIController->ShowChallengeWindow(0);
        game->StepSeconds(0.4);
    }
    // Presses the button of whichever reward panel is showing: one for a tier with several rewards
    // or resources, one for a single reward. A failed assertion in here leaves only this helper,
    // not the test that called it.
    void Claim() {
        ChallengeRewardsView* view = Rewards();
        engine::Button* button = view->_moreRewardsPanel->activeSelf()
                                     ? view->_collectMoreButton.Get()
                                     : view->_collectOneButton.Get();
        ASSERT_TRUE(button->interactable());
        button->Press();
        game->StepFrames(2);
    }
    // An image without a sprite gives an empty name, so a comparison fails with a readable
    // message.
    static std::string Sprite(const engine::Button* b) {
        const auto* image = b->gameObject()->GetComponent<engine::Image>();
        return image->sprite() ? image->sprite()->name : std::string();
    }

    testsupport::TempDir dir;
    std::unique_ptr<ChallengeServer> server;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(ChallengeWindowTest, EachClaimBringsTheNextTierAndTheLastClosesTheWindowForGood) {
    Boot(Main(Locations(4)));
    // 1500 points are five stars and 100 points are one: 5 + 5 + 5 + 1 = 16, enough for the tiers
    // at 5, 10 and 15 together.
    Scores({1500, 1500, 1500, 100});  // 16 stars
    ASSERT_TRUE(Icon()->IsShown());
    int collected = 0;
    auto sub =
        Challenges().OnLastRewardCollected.Subscribe([&](const game::Challenge&) { ++collected; });
    Open();
    ASSERT_TRUE(Shown(Window()));
    // The list scrolls to the first location short of its five stars, the last.
    game->StepSeconds(1.2);
    // Four slots must overflow the view; without that the largest offset would be 0 and the next
    // check would hold even if nothing scrolled.
    engine::RecyclingList* rows = Window()->_scrollView->List();
    EXPECT_GT(rows->maxScrollOffset(), 0.0f);
    EXPECT_FLOAT_EQ(rows->scrollOffset(), rows->maxScrollOffset());
    const int32_t coins = GameManager::PlayerManager->GetResource(Config::Resources::MAIN_CURRENCY);
    // The window is not reopened between claims, so each pass also checks that the panel moved on
    // to the next tier by itself.
    for (int tier = 0; tier < 3; ++tier) {
        SCOPED_TRACE(tier);
        EXPECT_EQ(Rewards()->Tier().StarsValue, 5 * (tier + 1));
        EXPECT_EQ(Rewards()->_moreStarsText->text(), "16/" + std::to_string(5 * (tier + 1)));
        EXPECT_EQ(Sprite(Rewards()->_collectMoreButton.Get()), "green_button") << "met at once";
        Claim();
        // Read back from the save on disk, not from the manager, so a claim held only in memory
        // would fail.
        EXPECT_EQ(Record(SavedChallenges(Data()), "win_main")->LastRewardIndex, tier)
            << "advanced and saved";
    }
    // Three tiers of 50 coins each.
    EXPECT_EQ(GameManager::PlayerManager->GetResource(Config::Resources::MAIN_CURRENCY),
              coins + 150);
    // Raised by the third claim only, not by the two before it.
    EXPECT_EQ(collected, 1);
    EXPECT_FALSE(Shown(Window())) << "closed at the end of the frame";
    EXPECT_FALSE(Icon()->IsShown());
    EXPECT_FALSE(Challenges().IsRewardAvailable("win_main"));

    // Opening a finished challenge closes the window again and raises the event a second time,
    // hence 2 below.
    Open();
    EXPECT_FALSE(Shown(Window())) << "every tier claimed: it closes at once";
    EXPECT_FALSE(GameManager::WindowManager->HasWindows());
    EXPECT_EQ(collected, 2);
}

TEST_F(ChallengeWindowTest, ATierOutOfReachShowsItsCountGreyAndCannotBeClaimed) {
    Json tiers = CoinTiers();
    // Resources and a book: only the resources count.
    tiers[0]["Rewards"][0]["BookType"] = 0;
    tiers[0]["Rewards"][0]["BooksAmount"] = 2;
    Boot(Main(Locations(2), tiers));
    Scores({1200, 900});  // 4 + 3 stars
    Open();
    const int32_t books = GameManager::LootBoxManager->GetCount(LootBoxType::NORMAL_BOX);
    EXPECT_TRUE(Rewards()->_moreRewardsPanel->activeSelf());
    EXPECT_FALSE(Rewards()->_singleRewardPanel->activeSelf());
    // 4 + 3 = 7 stars meet the first tier at 5, so this claim goes through and brings up the tier
    // at 10, which they do not meet.
    Claim();
    EXPECT_EQ(GameManager::LootBoxManager->GetCount(LootBoxType::NORMAL_BOX), books);
    EXPECT_FALSE(Window()->_claimRewardVideoBookPopup->IsShown());
    EXPECT_EQ(Rewards()->_moreStarsText->text(), "7/10");
    EXPECT_FALSE(Rewards()->_collectMoreButton->interactable());
    EXPECT_EQ(Sprite(Rewards()->_collectMoreButton.Get()), "grey_button");
    // Calls the handler directly, since the greyed button would swallow a press. The index stays
    // at 0, the tier claimed above, so the handler itself checks the stars.
    Rewards()->CollectMoreRewards();
    EXPECT_EQ(Challenges().GetLastRewardIndex("win_main"), 0) << "a press does nothing";
}

TEST_F(ChallengeWindowTest, ABookTierIsSavedAsClaimedBeforeItsPopupShows) {
    // 400 points are two stars, so the first tier is met. The second tier keeps this claim from
    // being the last one, which would close the window.
    Json tiers = Json::array({Tier(1), Tier(2)});
    tiers[0]["Rewards"] = Json::array({{{"BookType", 1}, {"BooksAmount", 1}}});
    Boot(Main(Locations(1), tiers));
    Scores({400});
    Open();
    EXPECT_TRUE(Rewards()->_singleRewardPanel->activeSelf());
    const int32_t books = GameManager::LootBoxManager->GetCount(LootBoxType::SPECIAL_BOX);
    Claim();
    EXPECT_TRUE(Window()->_claimRewardVideoBookPopup->IsShown());
    EXPECT_TRUE(Window()->_claimRewardVideoBookPopup->ShowsSpecialBook());
    EXPECT_EQ(GameManager::LootBoxManager->GetCount(LootBoxType::SPECIAL_BOX), books + 1);
    // The game is killed here: the save already holds the claim with its book.
    const SaveData saved = shoptest::SavedGame(Data());
    EXPECT_EQ(Record(saved.challengeSaveData.value(), "win_main")->LastRewardIndex, 0);
    // A new game on the same data directory and server: the claimed index and the book must come
    // from the save. If only one of them were stored, the book could be claimed twice or be lost.
    game.reset();
    startup_test::ResetStatics();
    game = BootChallenges(Data(), server->Url());
    EXPECT_EQ(Challenges().GetLastRewardIndex("win_main"), 0) << "not to be claimed twice";
    EXPECT_EQ(GameManager::LootBoxManager->GetCount(LootBoxType::SPECIAL_BOX), books + 1);
}

TEST_F(ChallengeWindowTest, ASlotShowsItsStarsPictureTimeAndPrice) {
    // The second location has a limit of 150 seconds, the others have none, so both time labels
    // are covered.
    Json locations =
        Json::array({HoLocation("lucys_trunk"), HoLocation("greenhouse", Json::array({0}), 150),
                     HoLocation("henrys_house")});
    Boot(Main(locations));
    Scores({0, 1500, 250});
    Open();
    ChallengeScrollView* list = Window()->_scrollView.Get();
    ASSERT_EQ(list->Items().size(), 3u);
    // `emphasised` marks a star drawn at 1.2 times its size.
    struct Case {
        int index;
        std::vector<float> fills;
        bool panel;
        std::vector<bool> emphasised;
    };
    // The scores 0, 1500 and 250 give three states. With 0 no star is filled and none enlarged.
    // 1500 fills the five stars and shows the panel for that instead of enlarging one. 250 fills
    // the first star and half of the second, since (250 - 100) / (400 - 100) = 0.5, and the last
    // full star is the enlarged one.
    const std::vector<Case> cases = {
        {0, {0, 0, 0, 0, 0}, false, {false, false, false, false, false}},
        {1, {1, 1, 1, 1, 1}, true, {false, false, false, false, false}},
        {2, {1, 0.5f, 0, 0, 0}, false, {true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ChallengeSlot* slot = list->GetSlot(c.index);
        ASSERT_NE(slot, nullptr);
        for (size_t i = 0; i < c.fills.size(); ++i) {
            EXPECT_FLOAT_EQ(slot->_starImages[i]->fillAmount(), c.fills[i]) << i;
            EXPECT_EQ(slot->_starImages[i]->transform()->localScale().x,
                      c.emphasised[i] ? 1.2f : 1.0f)
                << i;
            EXPECT_EQ(slot->_starImages[i]->sprite()->name, "challenge_star");
        }
        EXPECT_EQ(slot->_allStarsPanel->gameObject()->activeSelf(), c.panel);
        const std::string& id = slot->Model().location.HoChallengeLocation.Id;
        EXPECT_EQ(slot->_locationImage->sprite()->name, id + "_unlocked");
        // The button's object carries the location id, so a slot can be addressed by name.
        EXPECT_EQ(slot->_playButton->gameObject()->name(), "Play_" + id);
        EXPECT_EQ(slot->_priceText->text(), "10");
        EXPECT_FALSE(slot->_watchAdButton->gameObject()->activeSelf());
    }
    // 150 seconds read as 02m 30s.
    ChallengeSlot* timed = list->GetSlot(1);
    EXPECT_TRUE(timed->_limitedTimeLabel->activeSelf());
    EXPECT_FALSE(timed->_unlimitedTimeLabel->activeSelf());
    EXPECT_EQ(timed->_timeValueText->text(), "02m 30s");
    EXPECT_TRUE(list->GetSlot(0)->_unlimitedTimeLabel->activeSelf());

    // The top bar's countdown of this challenge.
    engine::GameObject* element =
        GameManager::UIController->GetTopElement(Config::Resources::SPECIAL_ITEM);
    ASSERT_TRUE(element->activeInHierarchy());
    auto* timer = element->GetComponent<ChallengeTimerPanel>();
    EXPECT_EQ(timer->_trophyImage->sprite()->name, "challenge_trophy");
    EXPECT_EQ(timer->_timeText->text(), "01d 00h");
    // The bar shows the share of time left: about 88200 of 88210 seconds, close to 1. The
    // tolerance leaves room for the seconds the test has already used.
    EXPECT_NEAR(timer->_fillImage->fillAmount(), 1.0f, 0.01f);
}

TEST_F(ChallengeWindowTest, TheEntranceWindowShowsOncePerChallengeAlsoAfterARestart) {
    Boot(Main(Locations(1)));
    const std::string key = "win_main";
    EXPECT_TRUE(GameManager::PlayerManager->CheckIfCanShowEntranceChallengeWindow(key));
    // The icon is asked for the challenge window but shows the entrance first while the mark for
    // this challenge is not set.
    Icon()->ShowChallengeWindow();
    game->StepFrames(3);
    ChallengeEntranceWindow* entrance = Entrance();
    ASSERT_TRUE(Shown(entrance));
    EXPECT_TRUE(entrance->_subCanvas->activeSelf()) << "a frame later";
    EXPECT_EQ(entrance->_titleText->text(), "Lucy's Autumn Challenge");
    EXPECT_EQ(entrance->_timeText->text(), "01d 00h");
    EXPECT_TRUE(entrance->_characters[0].Image->activeSelf());
    entrance->GoToChallenge();
    game->StepSeconds(0.3);
    EXPECT_TRUE(Shown(Window())) << "the challenge follows";
    // From here on the mark is set, so the same press on the icon must lead straight to the
    // challenge.
    EXPECT_FALSE(GameManager::PlayerManager->CheckIfCanShowEntranceChallengeWindow(key));
    Window()->Close();
    game->StepFrames(2);

    Icon()->ShowChallengeWindow();
    game->StepFrames(3);
    EXPECT_FALSE(Shown(Entrance()));
    EXPECT_TRUE(Shown(Window()));

    // The restart reads the same data directory, so a mark kept only in memory would bring the
    // entrance window back.
    game.reset();
    startup_test::ResetStatics();
    game = BootChallenges(Data(), server->Url());
    Icon()->ShowChallengeWindow();
    game->StepFrames(3);
    EXPECT_FALSE(Shown(Entrance())) << "the mark is kept";
    EXPECT_TRUE(Shown(Window()));
}

TEST_F(ChallengeWindowTest, WindowsOfAnEmptySlotOrAnEndedChallengeGo) {
    Json c = Main(Locations(1));
    // Shortens the challenge to 40 seconds so that it can end while its window is open.
    c["EndTimestamp"] = T0 + 40;
    Boot(c);
    // Slot 1 is the event challenge, and the file has only a main one. Both windows must close
    // themselves and also leave the stack, where an invisible leftover would still count as an
    // open window.
    GameManager::UIController->ShowChallengeEntranceWindow(1);
    game->StepFrames(2);
    EXPECT_FALSE(Shown(Entrance())) << "no event challenge";
    GameManager::UIController->ShowChallengeWindow(1);
    game->StepFrames(2);
    EXPECT_FALSE(Shown(Window()));
    EXPECT_FALSE(GameManager::WindowManager->HasWindows());

    Open();
    ASSERT_TRUE(Shown(Window()));
    // Two seconds past the end, so that the timer's tick for the last second has surely come.
    PassUntil(*game, T0 + 42);
    EXPECT_FALSE(Shown(Window())) << "its challenge ended";
    EXPECT_FALSE(Icon()->IsShown());
}

TEST_F(ChallengeWindowTest, AnEnergyPriceWithPermanentEnergyPlaysWithNothingPaid) {
    Boot(Main(Locations(1)));
    // With 0 energy the price of 10 could not be paid, so only the permanent energy can let the
    // play begin.
    GameManager::ShopManager->SaveData().pernamentEnergy = true;
    GameManager::PlayerManager->SetResource(Config::Resources::ENERGY, 0);
    Open();
    ChallengeSlot* slot = Window()->_scrollView->GetSlot(0);
    ASSERT_NE(slot, nullptr);
    TapUi(*game, slot->_playButton.Get());
    // Checked right after the tap, before the scene is loaded: the choice of challenge, location
    // and sector must already stand, because the next scene builds itself from them.
    EXPECT_TRUE(GameManager::DisableBackButton);
    ASSERT_NE(Challenges().GetPlayChallengeData(), nullptr);
    EXPECT_EQ(GameManager::LocationId, "lucys_trunk");
    EXPECT_EQ(GameManager::SectorId, "sector_46");
    EXPECT_EQ(GameManager::PlayerManager->GetResource(Config::Resources::ENERGY), 0);
    EXPECT_NE(Record(SavedChallenges(Data()), "win_main"), nullptr) << "saved at once";
    // Energy is looked at again after the load, in case the price were taken on the way in instead
    // of at the tap.
    ASSERT_TRUE(startup_test::Until(
        *game, [] { return GameManager::HOSceneLogic.Get() != nullptr; }, 4000, "scene 3"));
    EXPECT_EQ(GameManager::PlayerManager->GetResource(Config::Resources::ENERGY), 0);
}

TEST_F(ChallengeWindowTest, APriceThatCannotBePaidOpensItsShopAndTakesNothing) {
    Json locations = Json::array({HoLocation("lucys_trunk"), HoLocation("greenhouse")});
    // Only the second location costs premium currency; the first keeps its energy price for the
    // second half of the test.
    locations[1]["GameCostResource"] = 3;  // premium currency
    locations[1]["GameCostValue"] = 500;
    Boot(Main(locations));
    // Permanent energy covers an energy price only.
    GameManager::ShopManager->SaveData().pernamentEnergy = true;
    const int32_t gems =
        GameManager::PlayerManager->GetResource(Config::Resources::SPECIAL_CURRENCY);
    // The test means something only if the starting sum is below the price.
    ASSERT_LT(gems, 500);
    Open();
    TapUi(*game, Window()->_scrollView->GetSlot(1)->_playButton.Get());
    game->StepFrames(2);
    EXPECT_EQ(GameManager::PlayerManager->GetResource(Config::Resources::SPECIAL_CURRENCY), gems);
    EXPECT_EQ(Challenges().GetPlayChallengeData(), nullptr);
    EXPECT_FALSE(GameManager::DisableBackButton);
    EXPECT_FALSE(GameManager::WindowManager->IsLastWindow(Window())) << "the shop on top";

    // Now the energy price itself is out of reach: 3 of the 10 needed, with nothing to cover it.
    GameManager::ShopManager->SaveData().pernamentEnergy = false;
    GameManager::PlayerManager->SetResource(Config::Resources::ENERGY, 3);
    // Clears the shop and the challenge window beneath it, so that Open() starts from an empty
    // stack.
    while (GameManager::WindowManager->HasWindows()) {
        GameManager::WindowManager->RemoveWindow();
    }
    Open();
    TapUi(*game, Window()->_scrollView->GetSlot(0)->_playButton.Get());
    game->StepFrames(2);
    EXPECT_EQ(GameManager::PlayerManager->GetResource(Config::Resources::ENERGY), 3);
    EXPECT_EQ(Challenges().GetPlayChallengeData(), nullptr);
}

TEST_F(ChallengeWindowTest, AFlyingObjectTierLandsOnTheMapAndADecorationTierIsBought) {
    // Five stars from 1500 points meet the three tiers at once. The third is left unclaimed on
    // purpose: the last claim closes the window for good, and the closing seen below has to come
    // from the flying object instead.
    Json tiers = Json::array({Tier(1), Tier(2), Tier(3)});
    tiers[0]["Rewards"] = Json::array({{{"FlyingObjectId", "kite_red"}}});
    tiers[1]["Rewards"] = Json::array({{{"MapDecorationId", "statue_sailor"}}});
    Json locations = Locations(1);
    // A location of another kind shows, but cannot be played.
    locations.push_back(HoLocation("railway_tower_2"));
    locations[1]["Type"] = 1;
    Boot(Main(locations, tiers));
    Scores({1500});
    Open();
    // The slot exists although its type cannot be played; only its button is hidden. The first
    // slot shows that the button is not missing everywhere.
    EXPECT_FALSE(Window()->_scrollView->GetSlot(1)->_playButton->gameObject()->activeSelf());
    EXPECT_TRUE(Window()->_scrollView->GetSlot(0)->_playButton->gameObject()->activeSelf());

    EXPECT_EQ(Rewards()->_singleResourceView->_iconImage->sprite()->name, "kite_red");
    Claim();
    // Owned at once, but placed on the map only some frames later, which is why the placing is
    // waited for.
    EXPECT_TRUE(GameManager::FlyingObjectManager->IsFlyingObjectBought("kite_red"));
    ASSERT_TRUE(startup_test::Until(
        *game,
        [] { return GameManager::FlyingObjectManager->IsFlyingObjectPlacedOnMap("kite_red"); },
        2000, "the kite on the map"));
    // The window closes after the object has been placed, not in the same step.
    game->StepFrames(2);
    EXPECT_FALSE(Shown(Window())) << "the window makes way for the flight to the kite";
    EXPECT_FALSE(GameManager::UIController->_topLoadingPanel->activeSelf());
    // The claim is already saved, so the map tour cannot cost the player the tier.
    EXPECT_EQ(Record(SavedChallenges(Data()), "win_main")->LastRewardIndex, 0);

    Open();
    ASSERT_TRUE(Shown(Window()));
    // Confirms that the decoration was not owned before, so the claim below is what grants it.
    EXPECT_FALSE(GameManager::MapDecorationManager->IsStatueBought("statue_sailor"));
    Claim();
    EXPECT_TRUE(GameManager::MapDecorationManager->IsStatueBought("statue_sailor"));
    EXPECT_EQ(Challenges().GetLastRewardIndex("win_main"), 1);
}

TEST_F(ChallengeWindowTest, TheEventLabelFollowsTheEventChallengeAndKeepsItsTextWithoutOne) {
    // Only an event challenge runs here, 150 seconds long, so the label has no main challenge it
    // could show by mistake.
    Boot(ChallengeJson("win_event", T0 - 10, T0 + 150, "summer_game_event"));
    engine::GameObject* holder = engine::GameObject::Create("Label");
    auto* text = holder->AddComponent<engine::Text>();
    // Switched off while the component is added, so that it first becomes active with its text
    // reference already set.
    holder->SetActive(false);
    auto* label = holder->AddComponent<EventChallengeTimer>();
    label->_timeText = engine::Ref<engine::Text>(text);
    holder->SetActive(true);
    // The text is there as soon as the label is switched on, without waiting for a tick.
    EXPECT_EQ(text->text(), Helper::FormatTime(T0 + 150 - Common::UTCNowTimestamp()));
    const std::string first = text->text();
    Pass(*game, 3);
    // A tick may come a moment after the clock's second.
    const int64_t left = T0 + 150 - Common::UTCNowTimestamp();
    EXPECT_NE(text->text(), first) << "it follows the ticks";
    // With 147 seconds left, for example, the texts for 147 and for 148 both pass.
    EXPECT_TRUE(text->text() == Helper::FormatTime(left) ||
                text->text() == Helper::FormatTime(left + 1))
        << text->text();
    PassUntil(*game, T0 + 152);
    ASSERT_EQ(Challenges().GetEventChallenge(), nullptr);
    // Switching the holder off and on runs the label's start once more, this time with no event
    // challenge. The marker text shows that it writes nothing then, not even an empty time.
    text->SetText("kept");
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_EQ(text->text(), "kept");
    // The label was made by the test and belongs to no window, so it is removed here while the
    // game still runs.
    engine::Destroy(holder);
}

}  // namespace
}  // namespace game

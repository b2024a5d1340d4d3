/*
 * Boots the game against a local LibraryServer, drives the library through its windows and then
 * checks the widgets, the player's resources, the save file and the analytics log. Boot comes
 * first in a test: the first call starts the server, later calls swap the catalogue and restart
 * the game over the same data directory, so what one run stored is there for the next. Open, Read
 * and Settle then move the UI along by stepping frames. Set and Held act on the live
 * PlayerManager, so they need a booted game.
 */
#include "engine/core/GameObject.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "game/map/unlock/SectorUnlockWindow.h"
#include "game/save/PlayerManager.h"
#include "game/shop/ui/ExternalShopWindow.h"
#include "game/shop/ui/ShopWindowsCreator.h"
#include "game/ui/WindowManager.h"
#include "tests/game/progression/library/LibraryWorld.h"

#include <gtest/gtest.h>

// The story library booted as the app boots it, over the test HTTP server:
// the catalogue's download, the part rows' states, buying and the shop for a
// shortfall, reading and its reward, the returns of the list, the book
// window's text and reading mode, the red dots, a failed person bundle and
// the locked window.
namespace game {
namespace {

using namespace librarytest;
using R = Config::Resources;

// Reads the catalogue from the generated server directory, not from the copy LibraryServer serves,
// so what a test does to its copy cannot change it. The text is expected to begin with the
// three-byte mark: one test cuts three bytes off before parsing.
std::string SampleCatalogue() {
    return startup_test::ReadAll(shoptest::GeneratedServerDir() / "lanternhall" / "Library.json");
}

class LibraryTest : public ::testing::Test {
protected:
    // The game goes first, while the statics it was using are still in place; the server and the
    // directory follow later as members.
    void TearDown() override {
        game.reset();
        startup_test::ResetStatics();
    }
    std::filesystem::path Data() const { return dir.path() / "data"; }

    // Restarts the game with this catalogue and save fixture. The data directory stays the same
    // between calls, which the locked window test needs to see a second start of the same player.
    // It returns nothing because gtest's ASSERT macros only work in void functions.
    void Boot(const std::string& catalogue, const std::string& fixture = "library_open.json") {
        if (!server) {
            server = std::make_unique<LibraryServer>(dir.path(), catalogue);
        } else {
            server->SetCatalogue(catalogue);
        }
        // The old game must end before the new one starts. Assigning to game alone would build the
        // new one first and destroy the old one after it.
        game.reset();
        shoptest::BootOptions o;
        o.contentUrl = server->Url();
        o.saveFixture = fixture;
        game = shoptest::BootShop(Data(), o);
        ASSERT_TRUE(game);
    }
    static void Set(R resource, int32_t value) {
        GameManager::PlayerManager->SetResource(resource, value, true, false);
    }
    static int32_t Held(R resource) { return GameManager::PlayerManager->GetResource(resource); }
    // Needs both conditions. Rows alone are not enough, because the previous person's rows stay in
    // the list while the next bundle loads, and a hidden panel alone does not say that rows
    // arrived. It returns a bool so that the calling test can assert on it.
    bool WaitRows() {
        return startup_test::Until(
            *game, [] { return !Shown(Window()->_loadingPanel) && List()->Count() > 0; }, 4000,
            "the library's rows");
    }
    // Takes the same route as the library button, so it needs a catalogue that loaded and a save
    // with the sector open; with a locked sector OpenLibrary shows the locked window instead and
    // the first check fails.
    void Open() {
        GameManager::UIController->OpenLibrary();
        ASSERT_TRUE(Shown(Window()));
        ASSERT_TRUE(WaitRows());
        game->StepFrames(2);
    }
    // After the 0.5 s wait and the 0.5 s scroll.
    void Settle() { game->StepSeconds(1.3); }
    static LibraryPartSlot* Slot(int32_t index) { return List()->GetSlot(index); }
    // Finds a button by its object's name, such as "Buy_c1_p1" for chapter c1 and part p1. The
    // search skips hidden objects, so null can mean hidden as well as absent.
    static engine::Button* Named(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go != nullptr ? go->GetComponent<engine::Button>() : nullptr;
    }
    static float Offset() { return List()->List()->scrollOffset(); }
    // The offset that centres the row.
    static float OffsetOf(int32_t index) {
        // Lets the list itself work out the position by jumping to the row, then puts the old
        // offset back, so that a check of Offset() against OffsetOf() leaves the list where it
        // was.
        const float before = Offset();
        List()->List()->JumpTo(index);
        const float at = Offset();
        List()->List()->SetScrollOffset(before);
        return at;
    }
    // Returns a copy. An unknown id is recorded as a non-fatal failure, which unlike ASSERT is
    // allowed in a function with a return value, and an empty chapter comes back so the test can
    // run on to its end.
    static LibraryChapter ChapterOf(const std::string& person, const std::string& id) {
        for (const LibraryChapter& c : Library().GetChapters(person)) {
            if (c.Id == id) {
                return c;
            }
        }
        ADD_FAILURE() << person << " has no chapter " << id;
        return {};
    }
    // Works like ChapterOf, on the parts of a chapter already fetched.
    static LibraryPart PartOf(const LibraryChapter& chapter, const std::string& id) {
        for (const LibraryPart& p : chapter.Parts) {
            if (p.Id == id) {
                return p;
            }
        }
        ADD_FAILURE() << chapter.Id << " has no part " << id;
        return {};
    }
    // Opens the part through the manager instead of pressing its row, so the row need not be
    // scrolled into view. The tests buy the part beforehand.
    void Read(const std::string& person, const std::string& chapter, const std::string& part) {
        const LibraryChapter c = ChapterOf(person, chapter);
        Library().OpenForReading(person, c, PartOf(c, part));
        game->StepFrames(2);
    }
    int Logged(const std::string& event) const {
        return shoptest::CountLogged(Data(), "app_analytics", event);
    }
    static bool IsLast(IWindow* window) { return GameManager::WindowManager->IsLastWindow(window); }

    // Members are destroyed in reverse order: the game first, then the server it downloads from,
    // then the directory that holds the files of both. Keep this order when adding members.
    testsupport::TempDir dir;
    std::unique_ptr<LibraryServer> server;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(LibraryTest, TheCatalogueLoadsWithOrWithoutItsMarkAndNotWhenBrokenOrMissing) {
    const std::string good = Catalogue(Json::array(
        {Person("lucy", Json::array({Chapter("c1", 1, Json::array({Part("p1", 1, 0, 10)}))}))}));
    struct Case {
        const char* name;
        std::string body;
        bool inited;
    };
    // Catalogue puts the three-byte mark in front, so substr(3) gives the same text without it.
    // The third body breaks off inside its array, and the empty one makes SetCatalogue remove the
    // file, so the download finds nothing.
    const std::vector<Case> cases = {
        {"with the mark", good, true},
        {"without the mark", good.substr(3), true},
        {"not JSON", "\xEF\xBB\xBF{\"Persons\": [", false},
        {"missing", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot(c.body);
        EXPECT_EQ(Library().Inited(), c.inited);
        if (c.inited) {
            EXPECT_EQ(Library().GetPersons(), std::vector<std::string>{"lucy"});
            EXPECT_EQ(Library().GetUnlockRequirements().SectorId, "sector_9");
        } else {
            // The button does nothing while there is no catalogue.
            GameManager::UIController->OpenLibrary();
            EXPECT_FALSE(Shown(Window()));
            EXPECT_FALSE(Shown(Locked()));
        }
        // TearDown runs once, after the whole loop. Each round therefore clears the game and the
        // statics itself, so that a catalogue loaded in one case cannot make the next one pass.
        game.reset();
        startup_test::ResetStatics();
    }
}

// Ids end up in prefs keys such as "c1_p1_collect" and in bundle names such as "library_henry". An
// unfit id drops only its own entry with what lies inside it: "../lucy" goes, "c/1" goes with its
// good part p1, "p 1" goes alone, and henry, c2 and p2 remain.
TEST_F(LibraryTest, IdsThatCannotBeKeysOrBundleNamesAreLeftOut) {
    Boot(Catalogue(Json::array(
        {Person("../lucy", Json::array()),
         Person("henry", Json::array({Chapter("c/1", 1, Json::array({Part("p1", 1, 0, 10)})),
                                      Chapter("c2", 2,
                                              Json::array({Part("p 1", 1, 0, 10),
                                                           Part("p2", 2, 0, 10)}))}))})));
    ASSERT_TRUE(Library().Inited());
    EXPECT_EQ(Library().GetPersons(), std::vector<std::string>{"henry"});
    const std::vector<LibraryChapter> chapters = Library().GetChapters("henry");
    ASSERT_EQ(chapters.size(), 1u);
    ASSERT_EQ(chapters[0].Parts.size(), 1u);
    EXPECT_EQ(chapters[0].Parts[0].Id, "p2");
}

// The part needs 20 stars and costs 50. With 19 stars the lock shows 19/20 and a fill of 0.95.
// With 20 stars it can be bought, but only 30 of the 50 are held, so the press leads to the shop.
TEST_F(LibraryTest, APartIsLockedBelowItsStarsBuyableAtThemAndAShortfallOpensTheShop) {
    Boot(Catalogue(Json::array(
        {Person("lucy", Json::array({Chapter("c1", 1, Json::array({Part("p1", 1, 20, 50)}))}))})));
    Set(R::STARS, 19);
    Set(R::SPECIAL_CURRENCY, 30);
    Open();
    LibraryPartSlot* slot = Slot(0);
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(Shown(slot->_lockState.panel));
    EXPECT_FALSE(Shown(slot->_buyWithResourceState.panel));
    EXPECT_EQ(slot->_lockStateStarsCounterText->text(), "19/20");
    EXPECT_FLOAT_EQ(slot->_lockStateFillImage->fillAmount(), 0.95f);
    EXPECT_EQ(slot->_lockState.chapterTitleText->text(), "Chapter I");
    EXPECT_EQ(slot->_partTitleText->text(), "Part 1");
    Window()->Close();

    Set(R::STARS, 20);
    Open();
    // The list was filled again on reopening, so the slot is fetched anew instead of trusting the
    // pointer from before the close.
    slot = Slot(0);
    ASSERT_TRUE(Shown(slot->_buyWithResourceState.panel));
    EXPECT_EQ(slot->_buyWithResourceStateValueText->text(), "50");
    ASSERT_NE(Named("Buy_c1_p1"), nullptr);
    Named("Buy_c1_p1")->Press();
    game->StepFrames(2);
    ExternalShopWindow* shop = GameManager::UIController->shopWindowsCreator->ExternalShopWindow();
    ASSERT_TRUE(IsLast(shop));
    EXPECT_EQ(shop->CurrentTab(), ShopItem::Category::SPECIAL_CURRENCY);
    // The shop is asked for at least the missing amount, 50 - 30 = 20. Opening it neither buys the
    // part nor takes the 30 already held, as the next two checks show.
    EXPECT_EQ(shop->MinValue(), 20);
    EXPECT_FALSE(Library().IsBought("lucy", "c1", "p1"));
    EXPECT_EQ(Held(R::SPECIAL_CURRENCY), 30);
}

// A person's dot shows while a part of theirs can be bought with the stars held, and the HUD dot
// while any person has one. Buying Lucy's part clears only her dot; the HUD dot goes out with
// Henry's.
TEST_F(LibraryTest, BuyingPaysSavesReportsAndTurnsTheRowAndEveryRedDot) {
    Boot(SampleCatalogue());
    Set(R::STARS, 3);
    Set(R::SPECIAL_CURRENCY, 60);
    const auto hudDot = GameManager::UIController->libraryRedNotification;
    // Lucy's first part and Henry's first part are within 3 stars.
    Open();
    EXPECT_TRUE(Shown(hudDot));
    LibraryPersonCircle* lucy = Window()->_personCircles[0].Get();
    LibraryPersonCircle* henry = Window()->_personCircles[1].Get();
    EXPECT_TRUE(Shown(lucy->_redDot));
    EXPECT_TRUE(Shown(henry->_redDot));

    ASSERT_NE(Named("Buy_c1_p1"), nullptr);
    Named("Buy_c1_p1")->Press();
    game->StepFrames(2);
    EXPECT_TRUE(Shown(Slot(0)->_readState.panel));
    EXPECT_EQ(Held(R::SPECIAL_CURRENCY), 50);
    EXPECT_FALSE(Shown(lucy->_redDot));
    EXPECT_TRUE(Shown(henry->_redDot));
    EXPECT_TRUE(Shown(hudDot));
    // Read back from disk without the test asking for a save, so the purchase itself must have
    // written both the part and the new balance of 60 - 10 = 50.
    const SaveData saved = shoptest::SavedGame(Data());
    ASSERT_TRUE(saved.librarySaveData);
    ASSERT_EQ(saved.librarySaveData->Data.size(), 1u);
    EXPECT_EQ(saved.librarySaveData->Data[0].PersonId, "lucy");
    EXPECT_EQ(saved.librarySaveData->Data[0].Data[0].PartId, "p1");
    EXPECT_TRUE(saved.librarySaveData->Data[0].Data[0].IsBought);
    EXPECT_EQ(shoptest::SavedAmount(saved, R::SPECIAL_CURRENCY), 50);
    bool reported = false;
    // Looks through the whole log, since other events may come before or after. The reported id
    // joins person, chapter and part, and the default "" covers entries that lack the parameter.
    for (const shoptest::Logged& l : shoptest::AnalyticsLog(Data())) {
        reported |= l.event == "buy_library_story_part" &&
                    l.params.value("library_story_part_id", "") == "lucy_c1_p1";
    }
    EXPECT_TRUE(reported);

    // Bought through the manager while Lucy's rows are on screen: the dots have to follow the
    // purchase itself, not a press on a row.
    Library().BuyStoryPart("henry", "c1", "p1");
    game->StepFrames(1);
    EXPECT_FALSE(Shown(henry->_redDot));
    EXPECT_FALSE(Shown(hudDot));
}

TEST_F(LibraryTest, TheReadingRewardPaysFivePrestigeOnceAndShowsDisabledAfter) {
    Boot(SampleCatalogue());
    Library().BuyStoryPart("lucy", "c1", "p1");
    Open();
    Named("Read_c1_p1")->Press();
    game->StepFrames(2);
    ASSERT_TRUE(IsLast(Book()));
    // The reward button can stay hidden until the rest of a long text has appeared, a little over
    // a second after opening, so the check waits for that first.
    Settle();
    engine::Button* reward = Book()->_rewardForReadingButton.Get();
    ASSERT_TRUE(Shown(reward));
    EXPECT_TRUE(reward->interactable());
    EXPECT_EQ(Book()->_rewardForReadingValueText->text(), "5");
    const int32_t prestige = Held(R::PRESTIGE);
    reward->Press();
    game->StepFrames(2);
    EXPECT_EQ(Held(R::PRESTIGE), prestige + 5);
    // This prefs key is what remembers the payout; it is made of the chapter and part ids.
    EXPECT_TRUE(engine::IoSystem::Current()->prefs().HasKey("c1_p1_collect"));
    EXPECT_FALSE(reward->interactable());
    EXPECT_EQ(Logged("collect_reward_for_reading"), 1);

    Book()->Close();
    game->StepFrames(2);
    // Closing the book brings the library window back, which loads its rows again; the second read
    // starts only when they are there.
    ASSERT_TRUE(WaitRows());
    Read("lucy", "c1", "p1");
    Settle();
    // The normal page and the reading mode each have their own reward button, and both must show
    // that the reward is gone, even the one that is not on screen now.
    for (engine::Button* b : {Book()->_rewardForReadingButton.Get(),
                              Book()->_readingModeRewardForReadingButton.Get()}) {
        EXPECT_FALSE(b->interactable());
        EXPECT_EQ(b->gameObject()->GetComponent<engine::Image>()->sprite()->name, "grey_button");
    }
    // Called directly, past the disabled button: the method has to refuse a second payout by
    // itself, with neither prestige nor a report added.
    Book()->CollectRewardForReading();
    EXPECT_EQ(Held(R::PRESTIGE), prestige + 5);
    EXPECT_EQ(Logged("collect_reward_for_reading"), 1);
}

TEST_F(LibraryTest, TwoReadsSaveOnceAndReportTwice) {
    Boot(SampleCatalogue());
    Library().BuyStoryPart("lucy", "c1", "p1");
    Open();
    Named("Read_c1_p1")->Press();
    game->StepFrames(2);
    ASSERT_TRUE(Library().GetLibraryPartSaveData("lucy", "c1", "p1")->IsRead);
    EXPECT_TRUE(shoptest::SavedGame(Data()).librarySaveData->Data[0].Data[0].IsRead);
    // A second read writes nothing: the save file stays gone.
    const auto save = Data() / std::string(PlayerManager::SaveFileName);
    // With the file gone, a save from closing the book or from the second read would bring it
    // back, so its absence proves that nothing was written. The report is counted separately and
    // comes with both reads.
    std::filesystem::remove(save);
    Book()->Close();
    game->StepFrames(2);
    Read("lucy", "c1", "p1");
    EXPECT_FALSE(std::filesystem::exists(save));
    EXPECT_EQ(Logged("read_library_story_part"), 2);
}

TEST_F(LibraryTest, APersonWithEveryPartBoughtScrollsToTheLastPart) {
    Boot(SampleCatalogue());
    Set(R::STARS, 40);
    for (const LibraryChapter& c : Library().GetChapters("lucy")) {
        for (const LibraryPart& p : c.Parts) {
            Library().BuyStoryPart("lucy", c.Id, p.Id);
        }
    }
    Open();
    ASSERT_EQ(List()->Count(), 6);
    // With nothing left to buy, the index falls back to the last row, 5 of the rows 0 to 5, rather
    // than to an invalid one.
    EXPECT_EQ(Library().GetIndexOfFirstNotBoughtPart("lucy"), 5);
    Settle();
    // Without this check the next one would also pass for a list that fits on the screen, where
    // both offsets are 0.
    EXPECT_GT(List()->List()->maxScrollOffset(), 0.0f);
    EXPECT_FLOAT_EQ(Offset(), List()->List()->maxScrollOffset());
}

TEST_F(LibraryTest, TheBookWindowReturnsToThePartJustReadAndALaterOpeningToTheFirstBuyable) {
    Boot(SampleCatalogue());
    Set(R::STARS, 40);
    // Only Henry's last row is bought and his first is not, so a return to row 5 can't be mistaken
    // for the usual scroll to the first part still to buy.
    Library().BuyStoryPart("henry", "c2", "p3");
    Library().BuyStoryPart("lucy", "c1", "p1");
    Library().BuyStoryPart("lucy", "c1", "p2");
    Open();
    ASSERT_EQ(Window()->CurrentPerson(), "lucy");
    Window()->_personCircles[1]->_button->Press();
    // Waits for the row data as well as the person, because Lucy's rows stay in the list until
    // Henry's bundle has arrived.
    ASSERT_TRUE(startup_test::Until(*game, [] {
        return Window()->CurrentPerson() == "henry" && !Shown(Window()->_loadingPanel) &&
               List()->Count() > 0 && List()->_data[0].PersonId == "henry";
    }));
    Read("henry", "c2", "p3");
    ASSERT_TRUE(IsLast(Book()));
    EXPECT_EQ(Book()->_storyPartTitleText->text(), "Chapter II");
    Book()->Close();
    game->StepFrames(2);
    ASSERT_TRUE(IsLast(Window()));
    ASSERT_TRUE(WaitRows());
    EXPECT_EQ(Window()->CurrentPerson(), "henry");
    EXPECT_EQ(List()->_data[0].PersonId, "henry");
    Settle();
    EXPECT_FLOAT_EQ(Offset(), OffsetOf(5));
    // The remembered person is used up by this return. That is why the next opening starts with
    // Lucy again, at row 2, the first one after her two bought parts.
    EXPECT_TRUE(Library().CurrentPersonId.empty());

    Window()->Close();
    game->StepFrames(2);
    Open();
    EXPECT_EQ(Window()->CurrentPerson(), "lucy");
    Settle();
    EXPECT_EQ(Library().GetIndexOfFirstNotBoughtPart("lucy"), 2);
    // Makes sure that row 2 has an offset of its own; at 0 the next check could not tell it from a
    // list that never scrolled.
    EXPECT_GT(OffsetOf(2), 0.0f);
    EXPECT_FLOAT_EQ(Offset(), OffsetOf(2));
}

// The short text has 300 characters and shows whole at once. The long one has 1000, of which the
// first 350 show at once and the rest after more than one second, and the two buttons wait for
// that rest.
TEST_F(LibraryTest, AShortTextShowsWholeAtOnceAndALongOneItsStartThenTheRest) {
    const std::string shortText(300, 's');
    std::string longText;
    // Counts characters, not bytes: 1000 characters make 2000 bytes here. A cut after 350 bytes
    // would leave 175 characters and fail the check below.
    while (engine::Utf8::Length(longText) < 1000) {
        longText += "\xC3\xA4";  // two bytes, one character
    }
    // This first boot is there to create the server, which AddPersonBundle needs.
    Boot(Catalogue(Json::array({Person(
        "reader", Json::array({Chapter(
                      "c1", 1, Json::array({Part("p1", 1, 0, 10), Part("p2", 2, 0, 10)}))}))})));
    server->AddPersonBundle("reader", {{"c1_p1_English", shortText}, {"c1_p2_English", longText}});
    // The version list changed under the running game: boot again to read it.
    Boot(Catalogue(Json::array({Person(
        "reader", Json::array({Chapter(
                      "c1", 1, Json::array({Part("p1", 1, 0, 10), Part("p2", 2, 0, 10)}))}))})));
    Library().BuyStoryPart("reader", "c1", "p1");
    Library().BuyStoryPart("reader", "c1", "p2");
    Open();

    Read("reader", "c1", "p1");
    EXPECT_EQ(Book()->_storyPartText->text(), shortText);
    EXPECT_TRUE(Shown(Book()->_readingModeButton.Get()));
    EXPECT_TRUE(Shown(Book()->_rewardForReadingButton.Get()));
    Book()->Close();
    game->StepFrames(2);
    ASSERT_TRUE(WaitRows());

    Read("reader", "c1", "p2");
    EXPECT_EQ(engine::Utf8::Length(Book()->_storyPartText->text()), 350u);
    EXPECT_FALSE(Shown(Book()->_readingModeButton.Get()));
    EXPECT_FALSE(Shown(Book()->_rewardForReadingButton.Get()));
    // The two steps bracket the delay: after 1.0 s the text is still the short start, and 0.3 s
    // later it is whole.
    game->StepSeconds(1.0);
    EXPECT_EQ(engine::Utf8::Length(Book()->_storyPartText->text()), 350u);
    game->StepSeconds(0.3);
    EXPECT_EQ(Book()->_storyPartText->text(), longText);
    EXPECT_TRUE(Shown(Book()->_readingModeButton.Get()));
    EXPECT_TRUE(Shown(Book()->_rewardForReadingButton.Get()));
}

TEST_F(LibraryTest, BackDoesNothingInReadingModeAndTheTopBarShowsNoButtons) {
    Boot(SampleCatalogue());
    Library().BuyStoryPart("lucy", "c1", "p1");
    Open();
    Read("lucy", "c1", "p1");
    Settle();
    // Found while shown: the search skips hidden objects.
    engine::GameObject* close = engine::GameObject::Find("TopPanelCloseButton");
    ASSERT_NE(close, nullptr);
    Book()->_readingModeButton->Press();
    game->StepFrames(2);
    ASSERT_TRUE(Book()->IsReadingMode());
    EXPECT_FALSE(close->activeInHierarchy());
    // The back press must be swallowed: it may neither close the book nor leave the reading mode.
    // HideReadingMode is the way out, after which the same press closes the window.
    game->PressBack();
    game->StepFrames(2);
    EXPECT_TRUE(IsLast(Book()));
    EXPECT_TRUE(Book()->IsReadingMode());
    EXPECT_EQ(Book()->_readingModeStoryPartText->text(), Book()->_storyPartText->text());

    Book()->HideReadingMode();
    game->StepFrames(2);
    EXPECT_TRUE(close->activeInHierarchy());
    game->PressBack();
    game->StepFrames(2);
    EXPECT_FALSE(IsLast(Book()));
    // The time spent reading is reported when the window hides.
    EXPECT_EQ(Logged("reading_time_library_story_part"), 1);
}

TEST_F(LibraryTest, AFailedPersonBundleHidesTheLoadingPanelAndKeepsTheRows) {
    // Adds a third person to the sample catalogue for whom the server has no bundle, so the
    // catalogue loads but the download for that person fails.
    Json persons = Json::parse(SampleCatalogue().substr(3))["Persons"];
    persons.push_back(
        Person("ghost", Json::array({Chapter("c1", 1, Json::array({Part("p1", 1, 0, 10)}))})));
    Boot(Catalogue(persons));
    Open();
    ASSERT_EQ(List()->Count(), 6);
    Window()->_personCircles[2]->_button->Press();
    game->StepFrames(1);
    EXPECT_TRUE(Shown(Window()->_loadingPanel));
    // The back button is locked while the bundle loads. The failed download has to release it
    // again, or the player would be left without it.
    EXPECT_TRUE(GameManager::DisableBackButton);
    ASSERT_TRUE(startup_test::Until(
        *game, [] { return !Shown(Window()->_loadingPanel); }, 4000, "the failed download"));
    EXPECT_FALSE(GameManager::DisableBackButton);
    EXPECT_EQ(List()->Count(), 6);
    EXPECT_EQ(List()->_data[0].PersonId, "lucy");
    // The same circle again does nothing.
    Window()->_personCircles[2]->_button->Press();
    game->StepFrames(1);
    // One frame is enough to tell: the first press had the panel up after a single frame, so a new
    // download would show here.
    EXPECT_FALSE(Shown(Window()->_loadingPanel));
}

TEST_F(LibraryTest, TheLockedWindowShowsOncePerPlayerAndLeadsToTheSector) {
    Boot(SampleCatalogue(), "library_locked.json");
    game->StepSeconds(1.5);
    // The map start's offers may open above it.
    ASSERT_TRUE(GameManager::WindowManager->HasWindowType<LibraryLockedWindow>());
    // The flag is stored with the player's prefs, and the second Boot below runs on the same data
    // directory, so it finds the flag and keeps the window away.
    EXPECT_TRUE(GameManager::PlayerManager->GetPlayerGamePrefs()->Data().ShowLibraryLockedWindow);
    GameManager::WindowManager->Clear();
    game->StepFrames(2);

    Boot(SampleCatalogue(), "library_locked.json");
    game->StepSeconds(1.5);
    EXPECT_FALSE(GameManager::WindowManager->HasWindowType<LibraryLockedWindow>());
    GameManager::WindowManager->Clear();
    game->StepFrames(2);
    // The button shows it while the sector is locked; its button flies there.
    GameManager::UIController->OpenLibrary();
    // The once-only flag holds for the map start alone; the button brings the window up again for
    // the same player.
    ASSERT_TRUE(IsLast(Locked()));
    Named("GoToLibraryButton")->Press();
    ASSERT_TRUE(startup_test::Until(*game, [] {
        return Shown(GameManager::UIController->windowsCreator->SectorUnlockWindow());
    }));
    EXPECT_EQ(GameManager::SectorId, "sector_9");
    EXPECT_FALSE(Shown(Locked()));
}

}  // namespace
}  // namespace game

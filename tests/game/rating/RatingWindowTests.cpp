#include "engine/platform/LocalWebView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/content/ContentManager.h"
#include "game/content/MapDatabase.h"
#include "game/loader/AppUpdateRequiredPopup.h"
#include "game/rating/RatingWindow.h"
#include "game/save/PlayerManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"
#include "tests/game/monetizr/MonetizrHarness.h"
#include "tests/game/shop/ShopBoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using namespace monetizrtest;

// A save with 30 stars whose next rating milestone, 20, is passed: the map's
// start asks for a rating. The sample content sends ratings above 4 to the
// store page.
class RatingTest : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    void TearDown() override {
        game.reset();
        ResetStatics();
    }
    // A fresh data folder with the save, booted to the map.
    void Start() {
        game.reset();
        dir = std::make_unique<testsupport::TempDir>();
        game = BootToMapWith(dir->path(), "rating_due.json");
        ASSERT_EQ(GameManager::PlayerManager->GetAllStars("orvo"), 30);
    }

    RatingWindow* Window() const { return Ui().windowsCreator->RatingWindow(); }
    std::vector<std::string> Opened() const { return game->platform()->webView().opened(); }
    GameParameters& Params() const {
        return GameManager::ContentManager->maps.at("orvo")->additionalFeature.gameParameters;
    }
    engine::Button& StarButton(int star) const {
        return *Window()
                    ->_starsImages[static_cast<size_t>(star - 1)]
                    ->gameObject()
                    ->GetComponent<engine::Button>();
    }
    void Confirm() {
        ASSERT_TRUE(Window()->_okButton->gameObject()->activeInHierarchy());
        Window()->_okButton->Press();
        game->StepFrames(2);
    }

    std::unique_ptr<testsupport::TempDir> dir;
    std::unique_ptr<testsupport::TestGame> game;
};

// Above the threshold: the store page, and the prompt never again; at it: the
// feedback form, and the prompt back at the next milestone.
TEST_F(RatingTest, AHighRatingEndsThePromptsALowOneBringsThemBack) {
    struct Case {
        int star;
        std::string page;
        int32_t next;
        bool askedAgain;
    };
    const std::vector<Case> cases = {
        {5, AppUpdateRequiredPopup::StorePageUrl(), PlayerManager::NEVER_RATE, false},
        {4, "https://example.invalid/lanternhall/rating", 40, true},
    };
    ASSERT_EQ(Params().ratingFormStars, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.star);
        if (c.star != cases.front().star) {
            Start();
        }
        ASSERT_TRUE(Windows().IsLastWindow(Window()));
        game->StepFrames(2);
        StarButton(c.star).Press();
        Confirm();
        EXPECT_FALSE(IsStacked(Window()));
        EXPECT_EQ(Opened(), (std::vector<std::string>{c.page}));
        ReloadMap(*game);
        EXPECT_EQ(IsStacked(Window()), c.askedAgain);
        EXPECT_EQ(GameManager::PlayerManager->NextStarsRating(), c.next);
    }
}

// Turning the prompts off is saved at once, not only at the next save.
TEST_F(RatingTest, TheStoreAnswerIsSavedAtOnce) {
    game->StepFrames(2);
    Confirm();
    EXPECT_EQ(shoptest::SavedGame(dir->path()).playerInfo->nextStarsRating,
              PlayerManager::NEVER_RATE);
}

// The first showing in a scene starts at five stars with its button shown.
TEST_F(RatingTest, ConfirmingAnUntouchedFirstShowingRatesFive) {
    game->StepFrames(2);
    EXPECT_EQ(Window()->Star(), 5);
    EXPECT_TRUE(Window()->_subCanvasPanel->activeSelf());
    Confirm();
    EXPECT_EQ(Opened(), (std::vector<std::string>{AppUpdateRequiredPopup::StorePageUrl()}));
}

// Choosing three stars greys the fourth and fifth; choosing five again
// brings every star back.
TEST_F(RatingTest, ChoosingThreeStarsGreysTheFourthAndFifth) {
    game->StepFrames(2);
    StarButton(3).Press();
    EXPECT_EQ(Window()->Star(), 3);
    for (int i = 0; i < 5; ++i) {
        const engine::Image& image = *Window()->_starsImages[static_cast<size_t>(i)];
        EXPECT_FLOAT_EQ(image.grayscale(), i >= 3 ? 1.0f : 0.0f) << i;
    }
    StarButton(5).Press();
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(Window()->_starsImages[static_cast<size_t>(i)]->grayscale(), 0.0f) << i;
    }
}

// The form's address is content: only a web page is opened. A local file,
// even one inside the content folder, or a script address is refused, and
// the window still closes with the prompt kept on.
TEST_F(RatingTest, AFeedbackAddressThatIsNoWebPageIsRefused) {
    const std::string help =
        "file://" + (GeneratedServerDir() / "lanternhall" / "help" / "index.html").string();
    for (const std::string& url : {help, std::string("javascript:alert(1)"),
                                   std::string("ftp://example.invalid/form"), std::string("")}) {
        SCOPED_TRACE(url);
        Params().ratingFormUrl = url;
        if (!IsStacked(Window())) {
            Ui().ShowRatingWindow();
        }
        game->StepFrames(2);
        StarButton(2).Press();
        Confirm();
        EXPECT_FALSE(IsStacked(Window()));
        EXPECT_TRUE(Opened().empty());
        EXPECT_NE(GameManager::PlayerManager->NextStarsRating(), PlayerManager::NEVER_RATE);
    }
}

}  // namespace
}  // namespace game

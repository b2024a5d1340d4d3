#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/rewards/daily/DailyWindow.h"
#include "game/rewards/news/DailyNewsManager.h"
#include "game/rewards/news/NewsSlots.h"
#include "game/save/PlayerManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"
#include "tests/game/map/LaunchHarness.h"
#include "tests/game/shop/ShopBoot.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The news feed from the content server and the in-game videos, in the daily
// window's two other tabs.
namespace game {
namespace {

using Json = nlohmann::ordered_json;
using Failure = testsupport::TestHttpServer::Failure;
using R = Config::Resources;
using launchtest::TapUi;

constexpr const char* kFeedPath = "/lanternhall/News/News.json";
// The sample's videos, each given a seen mark, so only the news light the dot.
constexpr const char* kSampleVideos[] = {"video_town_story", "video_port_story",
                                         "video_fair_story"};

Json Message(int language, const std::string& title) {
    return {{"Language", language}, {"Title", title}, {"Message", title + " text"}};
}

Json Item(const std::string& name, int order,
          Json rewards = Json::array({{{"Resource", 2}, {"Value", 50}}}), bool isNew = false) {
    return {{"Messages", Json::array({Message(10, name)})},
            {"ImageName", name},
            {"New", isNew},
            {"Rewards", std::move(rewards)},
            {"Order", order}};
}

std::string Feed(const Json& items, bool bom = true) {
    return (bom ? "\xEF\xBB\xBF" : "") + Json({{"News", items}}).dump(1);
}

engine::Bytes SolidPng(uint8_t r, uint8_t g, uint8_t b) {
    engine::RgbaImage image{8, 6, engine::Bytes(8 * 6 * 4)};
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = r;
        image.pixels[i + 1] = g;
        image.pixels[i + 2] = b;
        image.pixels[i + 3] = 255;
    }
    return *engine::Png::Encode(image);
}

// A copy of the sample server whose feed and pictures a test writes.
class NewsServer {
public:
    explicit NewsServer(const std::filesystem::path& root) : dir_(root / "server") {
        std::filesystem::copy(shoptest::GeneratedServerDir(), dir_,
                              std::filesystem::copy_options::recursive);
        http_ = std::make_unique<testsupport::TestHttpServer>(dir_);
    }
    void SetFeed(const std::string& text) {
        EXPECT_TRUE(engine::AtomicFile::Write(News() / "News.json", text));
    }
    void SetPicture(const std::string& name, const engine::Bytes& png) {
        EXPECT_TRUE(engine::AtomicFile::Write(
            News() / (name + ".png"),
            std::string_view(reinterpret_cast<const char*>(png.data()), png.size())));
    }
    testsupport::TestHttpServer& http() { return *http_; }
    std::string Url() const { return http_->Url(""); }

private:
    std::filesystem::path News() const { return dir_ / "lanternhall" / "News"; }
    std::filesystem::path dir_;
    std::unique_ptr<testsupport::TestHttpServer> http_;
};

DailyNewsManager& NewsService() {
    return *GameManager::DailyNewsManager.Get();
}

DailyWindow* Window() {
    UIController* ui = GameManager::UIController.Get();
    return ui != nullptr && ui->windowsCreator
               ? dynamic_cast<DailyWindow*>(ui->windowsCreator->Get(WindowType::DailyWindow))
               : nullptr;
}

std::vector<std::string> FeedNames() {
    std::vector<std::string> names;
    for (const auto& item : NewsService().Data()) {
        names.push_back(item->ImageName);
    }
    return names;
}

bool RedDot() {
    engine::GameObject* dot = GameManager::UIController->dailyRedNotification.Get();
    return dot != nullptr && dot->activeSelf();
}

class NewsFeedTest : public ::testing::Test {
protected:
    void TearDown() override {
        game.reset();
        startup_test::ResetStatics();
    }
    std::filesystem::path Data() const { return dir.path() / "data"; }
    // Boots up to the map, where the daily gifts have popped up.
    void Boot(bool markVideosSeen = true) {
        game.reset();
        std::filesystem::create_directories(Data());
        if (markVideosSeen) {
            engine::Prefs prefs(Data() / std::string(engine::Prefs::kFileName));
            for (const char* id : kSampleVideos) {
                prefs.SetInt(id, 0);
            }
            prefs.Save();
        }
        shoptest::BootOptions o;
        o.contentUrl = server->Url();
        game = shoptest::BootShop(Data(), o);
        game->StepSeconds(2.0);
    }
    void OpenTab(DailyTab::Type tab) {
        if (!GameManager::WindowManager->IsLastWindow(Window())) {
            GameManager::UIController->ForceShowDailyReward();
            game->StepSeconds(0.5);
        }
        Window()->SwitchTab(tab);
        game->StepSeconds(1.5);
    }
    NewsSlot* NewsRow(int index) {
        engine::RectTransform* row = Window()->_newsWindowScrollView->GetRowView(index);
        return row != nullptr ? row->gameObject()->GetComponent<NewsSlot>() : nullptr;
    }
    InGameVideoSlot* VideoRow(int index) {
        VideoWindowScrollView* list = Window()->_videoWindowScrollView.Get();
        list->List()->JumpTo(index);
        game->StepFrames(2);
        engine::RectTransform* row = list->GetRowView(index);
        return row != nullptr ? row->gameObject()->GetComponent<InGameVideoSlot>() : nullptr;
    }
    engine::Button* ButtonNamed(const std::string& name) {
        for (engine::Button* b :
             Window()->gameObject()->GetComponentsInChildren<engine::Button>()) {
            if (b->gameObject()->name() == name && b->gameObject()->activeInHierarchy()) {
                return b;
            }
        }
        return nullptr;
    }

    testsupport::TempDir dir;
    std::unique_ptr<NewsServer> server = std::make_unique<NewsServer>(dir.path());
    std::unique_ptr<testsupport::TestGame> game;
};

// The feed once a run: sorted by Order with equal orders in file order, read
// with or without its mark; a failed download or a broken file leaves it empty.
TEST_F(NewsFeedTest, TheFeedIsSortedByOrderAndEmptyWhenTheDownloadOrTheFileFails) {
    struct Case {
        const char* name;
        std::string body;
        Failure failure;
        std::vector<std::string> names;
    };
    const Json items = Json::array({Item("e5", 5), Item("a1", 1), Item("b1", 1), Item("c3", 3)});
    const Case cases[] = {
        {"with its mark", Feed(items), Failure::None, {"a1", "b1", "c3", "e5"}},
        {"without its mark", Feed(items, false), Failure::None, {"a1", "b1", "c3", "e5"}},
        {"not found", Feed(items), Failure::Status404, {}},
        {"connection dropped", Feed(items), Failure::Drop, {}},
        {"not a feed", "\xEF\xBB\xBF{\"News\": [", Failure::None, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->http().ClearFailures();
        server->SetFeed(c.body);
        server->http().SetFailure(kFeedPath, c.failure);
        Boot();
        EXPECT_EQ(FeedNames(), c.names);
        EXPECT_EQ(NewsService().HasUncollectedNews(), !c.names.empty());
        EXPECT_EQ(RedDot(), !c.names.empty());
        game.reset();
        std::filesystem::remove_all(Data());
    }
}

TEST(NewsMessageTest, TheMessageIsThePlayersLanguageElseEnglish) {
    NewsData item;
    item.Messages = {{14, "Bonjour", "fr"}, {10, "Hello", "en"}};
    EXPECT_EQ(item.MessageFor(SystemLanguage::French)->Title, "Bonjour");
    EXPECT_EQ(item.MessageFor(SystemLanguage::German)->Title, "Hello");
    item.Messages = {{14, "Bonjour", "fr"}};
    // Neither the language nor English: the row shows no text.
    EXPECT_EQ(item.MessageFor(SystemLanguage::German), nullptr);
}

// Pictures come on demand, are kept in the data folder under a plain name
// only, and are never fetched again once kept; a name goes into the address
// encoded.
TEST_F(NewsFeedTest, PicturesAreKeptUnderPlainNamesAndNotFetchedAgain) {
    server->SetFeed(Feed(Json::array({Item("pic_a", 1), Item("a?b", 2), Item("../x", 3)})));
    server->SetPicture("pic_a", SolidPng(200, 40, 40));
    server->SetPicture("a?b", SolidPng(40, 200, 40));
    Boot();
    OpenTab(DailyTab::Type::NEWS);
    ASSERT_EQ(Window()->_newsWindowScrollView->Count(), 3);
    NewsSlot* first = NewsRow(0);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->_newsImage->gameObject()->activeSelf());
    EXPECT_EQ(first->_newsImage->sprite()->texture->pixels()[0], 200);
    EXPECT_EQ(server->http().HitCount("/lanternhall/News/pic_a.png"), 1);
    // The server records the decoded path: sent raw, "?b.png" would have been a query.
    EXPECT_EQ(server->http().HitCount("/lanternhall/News/a?b.png"), 1);
    EXPECT_TRUE(engine::FileUtil::Exists(Data() / "pic_a.png"));
    EXPECT_FALSE(engine::FileUtil::Exists(Data() / "a?b.png"));
    EXPECT_FALSE(engine::FileUtil::Exists(dir.path() / "x.png"));
    EXPECT_FALSE(engine::FileUtil::Exists(Data().parent_path() / "x.png"));

    // A second opening shows what is loaded without asking again.
    OpenTab(DailyTab::Type::DAILY_REWARD);
    OpenTab(DailyTab::Type::NEWS);
    EXPECT_TRUE(NewsRow(0)->_newsImage->gameObject()->activeSelf());
    EXPECT_EQ(server->http().HitCount("/lanternhall/News/pic_a.png"), 1);

    // After a restart the kept picture shows; its change on the server is not fetched.
    server->SetPicture("pic_a", SolidPng(10, 10, 220));
    Boot();
    EXPECT_TRUE(NewsService().HasSprite(*NewsService().Data().front()));
    OpenTab(DailyTab::Type::NEWS);
    first = NewsRow(0);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->_newsImage->gameObject()->activeSelf());
    EXPECT_EQ(first->_newsImage->sprite()->texture->pixels()[0], 200);
    EXPECT_EQ(server->http().HitCount("/lanternhall/News/pic_a.png"), 1);
    // The one kept without a file is fetched again.
    EXPECT_EQ(server->http().HitCount("/lanternhall/News/a?b.png"), 2);
}

// Collecting pays only the rows a player can get, once; the button greys,
// the mark is kept, and the daily button's dot goes out with nothing else open.
TEST_F(NewsFeedTest, CollectPaysTheValidRowsAndMarksTheItem) {
    const Json rewards = Json::array({{{"Resource", 2}, {"Value", 50}},
                                      {{"Resource", 19}, {"Value", 10}},
                                      {{"Resource", 3}, {"Value", -1}},
                                      {{"Resource", 77}, {"Value", 5}},
                                      {{"Resource", 3}, {"Value", 4}}});
    server->SetFeed(Feed(Json::array({Item("gift", 1, rewards, true)})));
    server->SetPicture("gift", SolidPng(90, 90, 90));
    Boot();
    EXPECT_TRUE(RedDot());
    const int32_t coins = shoptest::Amount(R::MAIN_CURRENCY);
    const int32_t gems = shoptest::Amount(R::SPECIAL_CURRENCY);
    OpenTab(DailyTab::Type::NEWS);
    NewsSlot* row = NewsRow(0);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->_newRibbonTop->activeSelf());
    EXPECT_EQ(row->_newsMessage->_rewardValueText->text(), "50");
    engine::Button* collect = ButtonNamed("CollectButton_gift");
    ASSERT_NE(collect, nullptr);
    ASSERT_TRUE(collect->IsInteractable());
    TapUi(*game, collect);
    game->StepFrames(2);
    EXPECT_EQ(shoptest::Amount(R::MAIN_CURRENCY), coins + 50);
    EXPECT_EQ(shoptest::Amount(R::SPECIAL_CURRENCY), gems + 4);
    const SaveData saved = shoptest::SavedGame(Data());
    EXPECT_EQ(shoptest::SavedAmount(saved, R::MAIN_CURRENCY), coins + 50);
    EXPECT_EQ(shoptest::SavedAmount(saved, R::SPECIAL_CURRENCY), gems + 4);
    EXPECT_FALSE(collect->IsInteractable());
    EXPECT_TRUE(
        engine::Prefs(Data() / std::string(engine::Prefs::kFileName)).HasKey("gift_collect"));
    EXPECT_FALSE(RedDot());
    EXPECT_EQ(shoptest::CountLogged(Data(), "engine_analytics", "collect_news"), 1);

    // A second tap pays nothing.
    TapUi(*game, collect);
    game->StepFrames(2);
    EXPECT_EQ(shoptest::Amount(R::MAIN_CURRENCY), coins + 50);
    // After a restart the item is still collected.
    Boot();
    EXPECT_FALSE(NewsService().HasUncollectedNews());
    EXPECT_FALSE(RedDot());
}

// The window builds its news rows when it opens: opened before the feed came,
// the tab stays empty until it is opened again.
TEST_F(NewsFeedTest, TheNewsTabOpenedBeforeTheFeedStaysEmptyUntilReopened) {
    server->SetFeed(Feed(Json::array({Item("late", 1)})));
    server->http().SetSlowSeconds(6.0);
    server->http().SetFailure(kFeedPath, Failure::Slow);
    Boot();
    ASSERT_TRUE(NewsService().Data().empty());
    OpenTab(DailyTab::Type::NEWS);
    EXPECT_EQ(Window()->_newsWindowScrollView->Count(), 0);
    // The server's delay runs in real time, the game's steps do not.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (NewsService().Data().empty() && std::chrono::steady_clock::now() < until) {
        game->StepSeconds(0.1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(FeedNames(), std::vector<std::string>{"late"});
    EXPECT_EQ(Window()->_newsWindowScrollView->Count(), 0);
    GameManager::WindowManager->RemoveWindow();
    game->StepSeconds(0.5);
    OpenTab(DailyTab::Type::NEWS);
    EXPECT_EQ(Window()->_newsWindowScrollView->Count(), 1);
}

// The videos of the current map, replaced for a test's own list.
void SetVideos(std::vector<InGameVideoData> videos) {
    GameManager::ContentManager->maps.at(GameManager::MapId)->additionalFeature.inGameVideoData =
        std::move(videos);
}

InGameVideoData Video(const std::string& id, int32_t stars, R reward = R::MAIN_CURRENCY,
                      int32_t value = 20) {
    return {id, stars, "https://example.com/videos/" + id, reward, value};
}

void SetStars(int32_t stars) {
    PlayerManager& player = *GameManager::PlayerManager;
    player.AddResource(R::STARS, stars - player.GetResource(R::STARS), "", true, false, false);
}

TEST_F(NewsFeedTest, FortyStarsUnlockTwoOfThreeVideosAndTheListScrollsToTheThird) {
    server->SetFeed(Feed(Json::array()));
    Boot();
    SetVideos({Video("video_town_story", 10), Video("video_port_story", 30),
               Video("video_fair_story", 60)});
    SetStars(40);
    OpenTab(DailyTab::Type::VIDEO);
    ASSERT_EQ(Window()->_videoWindowScrollView->Count(), 3);
    EXPECT_EQ(Window()->NextAvailableVideoSlot(), 2);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        InGameVideoSlot* row = VideoRow(i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->_unlockState->activeSelf(), i < 2);
        EXPECT_EQ(row->_lockState->activeSelf(), i == 2);
    }
    InGameVideoSlot* locked = VideoRow(2);
    EXPECT_EQ(locked->_starsCounterText->text(), "40/60");
    EXPECT_NEAR(locked->_starsFillImage->fillAmount(), 40.0f / 60.0f, 1e-4);
}

// The first watch pays, saves, reports and opens the page once the reward has
// flown; a later one pays nothing and opens it at once.
TEST_F(NewsFeedTest, TheFirstWatchPaysAndOpensTheLinkLaterAndALaterOneAtOnce) {
    server->SetFeed(Feed(Json::array()));
    Boot();
    SetVideos({Video("video_town_story", 0, R::SPECIAL_CURRENCY, 5)});
    std::vector<std::string> heard;
    auto watched =
        NewsService().OnVideoWatched.Subscribe([&](const std::string& id) { heard.push_back(id); });
    const int32_t gems = shoptest::Amount(R::SPECIAL_CURRENCY);
    const auto& opened = game->platform()->webView().opened();
    OpenTab(DailyTab::Type::VIDEO);
    engine::Button* watch = ButtonNamed("WatchButton_video_town_story");
    ASSERT_NE(watch, nullptr);
    TapUi(*game, watch);
    game->StepFrames(2);
    EXPECT_EQ(shoptest::Amount(R::SPECIAL_CURRENCY), gems + 5);
    const SaveData saved = shoptest::SavedGame(Data());
    EXPECT_EQ(shoptest::SavedAmount(saved, R::SPECIAL_CURRENCY), gems + 5);
    ASSERT_TRUE(saved.videoSaveData.has_value());
    EXPECT_EQ(saved.videoSaveData->Data, std::vector<std::string>{"video_town_story"});
    EXPECT_EQ(heard, std::vector<std::string>{"video_town_story"});
    EXPECT_EQ(shoptest::CountLogged(Data(), "engine_analytics", "video_watched"), 1);
    EXPECT_TRUE(opened.empty());
    game->StepSeconds(1.0);
    EXPECT_TRUE(opened.empty());
    game->StepSeconds(1.5);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://example.com/videos/video_town_story");

    watch = ButtonNamed("WatchButton_video_town_story");
    ASSERT_NE(watch, nullptr);
    TapUi(*game, watch);
    game->StepFrames(1);
    EXPECT_EQ(shoptest::Amount(R::SPECIAL_CURRENCY), gems + 5);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(shoptest::SavedGame(Data()).videoSaveData->Data.size(), 1u);
}

// A video the stars reach lights the daily button's dot; showing its row puts
// it out without a watch. A video named like one of the game's own settings
// never gets a mark.
TEST_F(NewsFeedTest, AVideoTheStarsReachLightsTheDotUntilItsRowIsShown) {
    server->SetFeed(Feed(Json::array()));
    Boot();
    SetVideos({Video("video_new", 50), Video("Tutorial", 0)});
    SetStars(49);
    EXPECT_FALSE(RedDot());
    SetStars(50);
    EXPECT_TRUE(RedDot());
    OpenTab(DailyTab::Type::VIDEO);
    ASSERT_NE(VideoRow(0), nullptr);
    EXPECT_FALSE(RedDot());
    engine::Prefs prefs(Data() / std::string(engine::Prefs::kFileName));
    EXPECT_TRUE(prefs.HasKey("video_new"));
    ASSERT_NE(VideoRow(1), nullptr);
    EXPECT_NE(prefs.GetString("Tutorial"), "0");
}

}  // namespace
}  // namespace game

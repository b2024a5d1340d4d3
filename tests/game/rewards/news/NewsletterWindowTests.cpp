/*
 * Drives the newsletter window inside a booted game and checks what it shows, pays, saves and
 * sends. The fixture's tests boot the game with a service address, open the window, act on it
 * mostly through taps, and compare the live window, the player's data in memory and the save on
 * disk. Answers to requests come in while the game is stepped, so an opening or a subscription is
 * followed by a wait until the window has none pending. The managers are reached through statics,
 * which the fixture resets after a test; the kill test boots its game in a forked child instead.
 */
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/rewards/news/NewsletterService.h"
#include "game/rewards/news/NewsletterWindow.h"
#include "game/save/PlayerGamePrefs.h"
#include "game/services/AnalyticsNames.h"
#include "tests/game/map/LaunchHarness.h"
#include "tools/devserver/NewsletterServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

// The newsletter window as the map opens it: the switch on the content
// server, subscribing through the newsletter service, its status check, the
// one-time rewards and the campaign's invest page.
namespace game {
namespace {

using launchtest::BootAt;
using launchtest::ReadSave;
using launchtest::SavedResource;
using launchtest::TapUi;
using R = Config::Resources;
using Type = NewsletterWindow::ContentType;

const std::string kContent = LANTERNHALL_DEFAULT_CONTENT_URL;
// Both amounts are written out here instead of being read from the game, so a changed payout makes
// these tests fail.
constexpr int32_t kSubscribeReward = 10;
constexpr int32_t kInvestReward = 15;

// Looks the window up through the statics on every call, so it needs a booted game.
NewsletterWindow* NewsletterWin() {
    return GameManager::UIController->windowsCreator->NewsletterWindow();
}

// Null counts as hidden, and so does an active object under an inactive parent.
bool Shown(const engine::Component* c) {
    return c != nullptr && c->gameObject()->activeInHierarchy();
}
bool Shown(const engine::GameObject* go) {
    return go != nullptr && go->activeInHierarchy();
}

// The subscribe button the player can see, if any.
engine::Button* VisibleSubscribe() {
    NewsletterWindow* w = NewsletterWin();
    // The two buttons stand for the same action without and with a reward. The plain one is tried
    // first, so if both were visible the tests that expect the reward button would fail.
    for (engine::Button* b :
         {w->_subscribeButtonBeforeButton.Get(), w->_subscribeRewardButton.Get()}) {
        if (Shown(b)) {
            return b;
        }
    }
    return nullptr;
}

int32_t Gems() {
    return GameManager::PlayerManager->GetResource(R::SPECIAL_CURRENCY);
}

const NewsletterInfo& Info() {
    return GameManager::PlayerManager->GetNewsletterInfo();
}

// The service's stand-in with its own database in the test's folder.
struct Service {
    explicit Service(const std::filesystem::path& folder)
        : server(devserver::NewsletterServer::Options{folder / "newsletter.sqlite"}) {
        std::string error;
        started = server.Start(0, &error);
        // A constructor cannot use the fatal ASSERT macros, so a failed start is recorded here and
        // the test goes on.
        EXPECT_TRUE(started) << error;
    }
    devserver::NewsletterServer server;
    bool started = false;
};

// Holds one game and its data folder for a test. Boot has to come first, since the other helpers
// work on the game it creates. Open and SubscribeWith end in Settle, so the checks after them see
// the window once its requests are answered. A failed ASSERT inside a helper ends that helper, not
// the test that called it.
class NewsletterTest : public ::testing::Test {
protected:
    // The game is destroyed before the statics it works through are reset. A Service created in a
    // test body is already gone by then, as locals of the body end before TearDown. The service
    // address is static as well and is cleared last.
    void TearDown() override {
        game.reset();
        startup_test::ResetStatics();
        NewsletterService::SetBaseAddress("");
    }

    void Boot(const std::string& newsletterUrl, const std::string& content = kContent) {
        game = BootAt(content, data.path(), {}, newsletterUrl);
        ASSERT_NE(GameManager::MapController.Get(), nullptr);
    }
    // As the map's buttons open it (the play script taps them); waits for the
    // switch and the status check.
    void Open(Type type) {
        GameManager::UIController->ShowNewsletterWindow(static_cast<int32_t>(type));
        // The window needs a moment to open before it can be checked as the top one.
        game->StepSeconds(0.3);
        ASSERT_TRUE(GameManager::WindowManager->IsLastWindow(NewsletterWin()));
        ASSERT_EQ(NewsletterWin()->GetContentType(), type);
        Settle();
    }
    void Settle() {
        // Steps the game until the window's count of pending requests is zero, and fails if that
        // takes too long. The short stretch afterwards lets what the answers set off become
        // visible.
        ASSERT_TRUE(startup_test::Until(
            *game, [] { return NewsletterWin()->PendingRequests() == 0; }, 600, "the window's requests"));
        game->StepSeconds(0.1);
    }
    void Close() {
        NewsletterWin()->Close();
        game->StepSeconds(0.5);
    }
    // Sets the text directly but taps whichever subscribe button is showing, so it serves a first
    // subscription as well as a later one without a reward.
    void SubscribeWith(const std::string& email) {
        NewsletterWin()->_emailInputField->SetText(email);
        engine::Button* subscribe = VisibleSubscribe();
        ASSERT_NE(subscribe, nullptr) << "no subscribe button";
        TapUi(*game, subscribe);
        Settle();
    }
    // A running record of the pages opened in the web view. Tests compare its size before and
    // after a press.
    std::vector<std::string> Opened() const { return game->platform()->webView().opened(); }

    // Declared before the game, so the folder is destroyed after it.
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST(NewsletterEmail, TheAddressCheckFollowsItsPattern) {
    struct Case {
        const char* email;
        bool valid;
    };
    // The table holds the pattern to its own behaviour, not to a mail standard: an empty part
    // before the at sign passes, while a single character before the domain's dot does not.
    const Case cases[] = {
        {"player@example.com", true},
        {"a@b.cc", false},  // one character before the domain's dot
        {"a@bc.de", true},
        {"john.@example.com", false},        // the part before the at sign ends with a dot
        {".john@example.com", false},        // or begins with one
        {"jo..hn@example.com", false},       // two dots in a row
        {"john+news@example.com", true},     // a plus sign
        {"@example.com", true},              // an empty part before the at sign
        {"\"john doe\"@example.com", true},  // a quoted part
        {"\"jo\\\"hn\"@example.com", true},  // with an escaped quote
        {"\"jo\"hn\"@example.com", false},   // an unescaped quote inside
        {"JOHN@EXAMPLE.COM", true},          // upper case
        {"john@example.c", false},           // one letter after the last dot
        {"john@example.co.uk", true},
        {"john@-example.com", false},
        {"john@example.com1", false},
        {"a/b?c=d@example.com", true},
        {"john example@example.com", false},
        {"", false},
        {"john", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NewsletterWindow::IsEmailValid(c.email), c.valid) << c.email;
    }
    // 400 letters and the 12 characters of the domain part make 412. The letters are allowed ones,
    // so the length is what gets the address refused.
    EXPECT_FALSE(NewsletterWindow::IsEmailValid(std::string(400, 'a') + "@example.com"));
}

TEST(NewsletterEmail, TheLogSeesOnlyAMaskedAddress) {
    // Checks that neither the name nor the domain can be found in the masked text, and leaves the
    // exact form of the mask open.
    const std::string masked = NewsletterService::MaskedEmail("jane.doe@mail.example.org");
    EXPECT_EQ(masked.find("jane"), std::string::npos);
    EXPECT_EQ(masked.find("mail.example"), std::string::npos);
    EXPECT_EQ(NewsletterService::MaskedEmail(""), "(none)");
}

TEST(NewsletterEmail, TheServiceAddressIsAPlainHttpAddress) {
    // The trailing slash is dropped, so joining the path does not give a double slash.
    EXPECT_TRUE(NewsletterService::SetBaseAddress("http://127.0.0.1:8082/"));
    EXPECT_EQ(NewsletterService::SubscribeUrl(), "http://127.0.0.1:8082/api/subscribe");
    // The address is percent-encoded: the slash becomes %2F, the question mark %3F and the at sign
    // %40.
    EXPECT_EQ(NewsletterService::CheckSubscribeUrl("a/b?c@x.org"),
              "http://127.0.0.1:8082/api/checkSubscribe/a%2Fb%3Fc%40x.org");
    for (const char* bad : {"ftp://host", "http://", "http://host/?q=1", "file:///tmp/x",
                            "http://ho st", "http://host#x"}) {
        // A refused address also removes the good one set above: the service counts as disabled,
        // and Subscribe returns null instead of a request.
        EXPECT_FALSE(NewsletterService::SetBaseAddress(bad)) << bad;
        EXPECT_FALSE(NewsletterService::IsEnabled()) << bad;
        EXPECT_EQ(NewsletterService::Subscribe("a@bc.de"), nullptr) << bad;
    }
}

// Subscribing offered neither when the switch says off nor when it cannot be
// read, also for a player who never subscribed.
TEST_F(NewsletterTest, TheSwitchOffOrUnreachableLocksTheFieldAndShowsNoSubscribeButton) {
    // The service is up and reachable, so a missing subscribe button can only come from the
    // switch.
    Service service(data.path());
    const auto site = data.path() / "site";
    // The cases overwrite and delete the switch file, so they work on a copy and leave the
    // generated site as it was.
    std::filesystem::copy(startup_test::GeneratedServerDir(), site,
                          std::filesystem::copy_options::recursive);
    const auto switchFile = site / "lanternhall" / "Newsletter.json";
    struct Case {
        const char* what;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"switched off",
         [&] {
             std::filesystem::copy_file(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) /
                                            "content/newsletter/Newsletter_off.json",
                                        switchFile,
                                        std::filesystem::copy_options::overwrite_existing);
         }},
        {"a byte-order mark",
         [&] {
             // The text after the mark says enabled. The three bytes in front of it make the file
             // count as unreadable, and the window treats that like a switch that is off.
             startup_test::WriteAll(switchFile, "\xEF\xBB\xBF{\"Enable\": true, \"Content\": 0}");
         }},
        {"missing", [&] { std::filesystem::remove(switchFile); }},
    };
    // The game boots before the first case changes the file, so the window has to read the switch
    // when it opens and not at start-up.
    Boot(service.server.BaseUrl(), "file://" + site.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        Open(Type::BOARD_GAME);
        NewsletterWindow* w = NewsletterWin();
        EXPECT_TRUE(Shown(w->_boardGameContent.Get()));
        EXPECT_FALSE(w->_emailInputField->IsInteractable());
        EXPECT_EQ(VisibleSubscribe(), nullptr);
        // The view for after a subscription is the one shown, although this player has no address
        // stored.
        EXPECT_TRUE(Shown(w->_contentScrollViewAfterCanvasGroup.Get()));
        EXPECT_FALSE(Shown(w->_contentScrollViewBeforeCanvasGroup.Get()));
        EXPECT_TRUE(Info().email.empty());
        Close();
    }
    EXPECT_EQ(service.server.SubscribeRequests(), 0);
}

// The first subscription pays once; once the service forgets the address the
// status check clears it, subscribing is offered again and pays nothing.
TEST_F(NewsletterTest, AFirstSubscriptionPaysOnceAndAResubscriptionAfterUnsubscribingPaysNothing) {
    Service service(data.path());
    Boot(service.server.BaseUrl());
    // Amounts are compared with this starting balance, so the test does not depend on what a new
    // player is given.
    const int32_t start = Gems();

    Open(Type::BOARD_GAME);
    NewsletterWindow* w = NewsletterWin();
    EXPECT_TRUE(w->_emailInputField->IsInteractable());
    EXPECT_EQ(VisibleSubscribe(), w->_subscribeRewardButton.Get()) << "the reward shows";
    EXPECT_EQ(w->_subscribeRewardValueText->text(), std::to_string(kSubscribeReward));
    SubscribeWith("Reader+News@Example.org");
    EXPECT_EQ(Gems(), start + kSubscribeReward);
    EXPECT_TRUE(service.server.IsSubscribed("Reader+News@Example.org"));
    EXPECT_FALSE(Shown(w->_loaderPanel.Get()));
    EXPECT_FALSE(Shown(w->_errorPanel.Get()));
    EXPECT_FALSE(w->_emailInputField->IsInteractable());
    EXPECT_TRUE(Shown(w->_subscribeButtonAfterButton.Get()));
    EXPECT_FALSE(GameManager::UIController->newsletterParticleSystem->activeSelf());
    // Gives the change from the view before to the view after time to finish. The new view must
    // then be fully opaque, not caught partway through a fade.
    game->StepSeconds(2.2);
    EXPECT_TRUE(Shown(w->_contentScrollViewAfterCanvasGroup.Get()));
    EXPECT_FALSE(Shown(w->_contentScrollViewBeforeCanvasGroup.Get()));
    EXPECT_FLOAT_EQ(w->_contentScrollViewAfterCanvasGroup->alpha, 1.0f);
    // The game is still running and the window still open, so the address and the reward must have
    // been saved by the subscription itself. The address keeps its capitals.
    SaveData saved = ReadSave(data.path());
    ASSERT_TRUE(saved.playerInfo.has_value());
    ASSERT_TRUE(saved.playerInfo->newsletterInfo.has_value());
    EXPECT_EQ(saved.playerInfo->newsletterInfo->email, "Reader+News@Example.org");
    EXPECT_TRUE(saved.playerInfo->newsletterInfo->rewardAwarded);
    EXPECT_EQ(SavedResource(saved, R::SPECIAL_CURRENCY), start + kSubscribeReward);
    Close();

    // Still subscribed: opening again changes nothing.
    Open(Type::BOARD_GAME);
    EXPECT_EQ(Info().email, "Reader+News@Example.org");
    EXPECT_EQ(w->_emailInputField->text(), "Reader+News@Example.org");
    EXPECT_EQ(VisibleSubscribe(), nullptr);
    Close();

    // Done at the service, without the game being told. The status check of the next opening is
    // what finds out.
    ASSERT_TRUE(service.server.Unsubscribe("Reader+News@Example.org"));
    Open(Type::BOARD_GAME);
    EXPECT_TRUE(Info().email.empty());
    EXPECT_TRUE(w->_emailInputField->text().empty());
    EXPECT_TRUE(w->_emailInputField->IsInteractable());
    // The address was cleared but rewardAwarded stayed true, which is why the plain button shows
    // now and not the one with the reward.
    EXPECT_EQ(VisibleSubscribe(), w->_subscribeButtonBeforeButton.Get()) << "no reward any more";
    saved = ReadSave(data.path());
    EXPECT_TRUE(saved.playerInfo->newsletterInfo->email.empty()) << "the clearing is saved";
    EXPECT_TRUE(saved.playerInfo->newsletterInfo->rewardAwarded);

    SubscribeWith("reader@example.org");
    // Still the start plus 10, not plus 20, although this is the second successful subscription.
    EXPECT_EQ(Gems(), start + kSubscribeReward);
    EXPECT_EQ(Info().email, "reader@example.org");
    EXPECT_EQ(service.server.SubscriberCount(), 1);
}

TEST_F(NewsletterTest, TheStatusCheckSendsTheAddressAsOnePathSegment) {
    Service service(data.path());
    Boot(service.server.BaseUrl());
    // Puts the address straight into the player's data, past the window's input field. Its slash,
    // question mark, equals and number signs would split the URL or cut it short if they were sent
    // as they are.
    GameManager::PlayerManager->SetNewsletterEmail("a/b?c=d#e@example.com");
    GameManager::PlayerManager->SaveData();
    Open(Type::BOARD_GAME);
    EXPECT_EQ(service.server.CheckRequests(), 1);
    // The slash turns into %2F, the question mark into %3F, the equals sign into %3D, the number
    // sign into %23 and the at sign into %40, so the whole address stays one segment.
    EXPECT_EQ(service.server.LastCheckTarget(),
              "/api/checkSubscribe/a%2Fb%3Fc%3Dd%23e%40example.com");
    // The service never held it, so it answered "no longer subscribed".
    EXPECT_TRUE(Info().email.empty());
}

// A subscription that fails, is refused, or has no service to go to shows
// the connection error and saves nothing; an invalid address sends nothing.
TEST_F(NewsletterTest, AFailedOrRefusedSubscriptionShowsTheConnectionErrorAndSavesNothing) {
    // A hand-made server takes the place of the devserver here, because the test has to choose the
    // status and the body of the answers.
    httplib::Server fake;
    std::string answer;
    int status = 200;
    int posts = 0;
    // The handler runs on the server's threads and uses the locals above by reference. The test
    // changes status and answer only between subscriptions, after the previous one has settled,
    // and the locals must outlive the server's thread.
    fake.Post("/api/subscribe", [&](const httplib::Request& req, httplib::Response& res) {
        ++posts;
        EXPECT_EQ(req.get_param_value("email"), "reader@example.org");
        res.status = status;
        res.set_content(answer, "application/json");
    });
    // Keeps an idle connection from holding up the join at the end for long.
    fake.set_keep_alive_timeout(1);
    // Binding on this thread makes the port known before listening starts. The loop below then
    // waits until the server runs, so the game's first request finds it there.
    const int port = fake.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { fake.listen_after_bind(); });
    while (!fake.is_running()) {
        std::this_thread::yield();
    }
    Boot("http://127.0.0.1:" + std::to_string(port));
    const int32_t start = Gems();

    Open(Type::BOARD_GAME);
    NewsletterWindow* w = NewsletterWin();
    // The text fails the address check, so the email error shows instead of the connection error
    // and the server counts no post.
    NewsletterWin()->_emailInputField->SetText("not an address");
    TapUi(*game, VisibleSubscribe());
    game->StepSeconds(0.2);
    EXPECT_TRUE(Shown(w->_emailErrorPanel.Get()));
    EXPECT_FALSE(Shown(w->_connectionErrorPanel.Get()));
    EXPECT_EQ(posts, 0);
    w->HideErrorPanel();

    struct Case {
        const char* what;
        int status;
        const char* body;
    };
    // Each case has one thing wrong. The first is a good HTTP status with a refusal in the body,
    // the second a body that says ok under a 500, so neither sign alone may count as success. The
    // third is a body that cannot be parsed.
    const Case cases[] = {
        {"refused", 200, R"({"status":"error","message":"full","email":""})"},
        {"server error", 500, R"({"status":"ok","message":"","email":"reader@example.org"})"},
        {"not JSON", 200, "<html>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        status = c.status;
        answer = c.body;
        SubscribeWith("reader@example.org");
        EXPECT_TRUE(Shown(w->_connectionErrorPanel.Get()));
        EXPECT_FALSE(Shown(w->_emailErrorPanel.Get()));
        // After a failure the loader must be gone and the back button released, or the player
        // could not go on.
        EXPECT_FALSE(Shown(w->_loaderPanel.Get()));
        EXPECT_FALSE(GameManager::DisableBackButton);
        EXPECT_TRUE(Info().email.empty());
        EXPECT_FALSE(Info().rewardAwarded);
        EXPECT_EQ(Gems(), start);
        // Hides the panel before the next case, so that an error seen there belongs to that case
        // and not to this one.
        w->HideErrorPanel();
        EXPECT_FALSE(Shown(w->_errorPanel.Get()));
    }
    // One post for each of the three cases: the invalid address sent none, and a failure is not
    // retried.
    EXPECT_EQ(posts, 3);
    const SaveData saved = ReadSave(data.path());
    ASSERT_TRUE(saved.playerInfo.has_value());
    // A save with no newsletter part and one with an empty address both count as nothing saved.
    EXPECT_TRUE(!saved.playerInfo->newsletterInfo ||
                saved.playerInfo->newsletterInfo->email.empty())
        << "nothing saved";
    EXPECT_EQ(SavedResource(saved, R::SPECIAL_CURRENCY), start);
    // Stopping makes the listening call return, which lets the thread end. Joining first would
    // wait forever.
    fake.stop();
    thread.join();

    // Without a service address the game sends nothing and says so.
    Close();
    // Clears the address while the game is running; the next subscription has to notice it without
    // a new boot.
    NewsletterService::SetBaseAddress("");
    Open(Type::BOARD_GAME);
    SubscribeWith("reader@example.org");
    EXPECT_TRUE(Shown(w->_connectionErrorPanel.Get()));
    EXPECT_TRUE(Info().email.empty());
}

// The invest pays once and opens the campaign's page after the wait; later
// presses open it after one frame. The campaign face reports every opening,
// the newsletter face never.
TEST_F(NewsletterTest, TheInvestPaysOnceAndTheCampaignFaceReportsEveryOpening) {
    Boot("");
    const int32_t start = Gems();
    // Counts the opening events in the log that one analytics service leaves in the data folder.
    const auto countOpened = [&](const char* service) {
        auto events = startup_test::LoggedEvents(data.path(), service);
        return std::count(events.begin(), events.end(),
                          std::string(AnalyticsNames::CampaignNewsletterOpened));
    };
    Open(Type::BOARD_GAME);
    Close();
    // Leaves time for a report to reach the log, so that the zero below is not just an early look.
    game->StepSeconds(0.5);
    EXPECT_EQ(countOpened("engine_analytics"), 0);

    // The effect is on while the invest reward is unclaimed, and off after the grant further down.
    EXPECT_TRUE(GameManager::UIController->campaignParticleSystem->activeSelf());
    Open(Type::CAMPAIGN);
    NewsletterWindow* w = NewsletterWin();
    EXPECT_TRUE(Shown(w->_campaignContent.Get()));
    EXPECT_FALSE(Shown(w->_boardGameContent.Get()));
    EXPECT_TRUE(Shown(w->_rewardPanel.Get()));
    EXPECT_EQ(w->_investButtonRewardText->text(), "+" + std::to_string(kInvestReward));
    EXPECT_TRUE(Shown(w->_firstPage.Get()));
    EXPECT_EQ(w->_firstDescText->text().front(), ' ');
    // There are two pages and the change wraps around: first to second, then back to first.
    w->ChangePage();
    EXPECT_TRUE(Shown(w->_secondPage.Get()));
    EXPECT_FALSE(Shown(w->_firstPage.Get()));
    w->ChangePage();
    EXPECT_TRUE(Shown(w->_firstPage.Get()));

    // The expected address comes from the content of the current map, so the test follows the
    // content when it changes.
    const std::string url = GameManager::ContentManager->GetAdditionalFeature(GameManager::MapId)
                                ->gameParameters.campaignUrl;
    ASSERT_FALSE(url.empty());
    const size_t openedBefore = Opened().size();
    TapUi(*game, w->_investButton.Get());
    // One step is enough for the grant, the flag and the save. Only the page is held back.
    game->Step();
    EXPECT_EQ(Gems(), start + kInvestReward);
    EXPECT_FALSE(Shown(w->_rewardPanel.Get()));
    EXPECT_FALSE(GameManager::UIController->campaignParticleSystem->activeSelf());
    EXPECT_TRUE(GameManager::PlayerManager->GetPlayerGamePrefs()->Data().CampaignInvestReward);
    EXPECT_EQ(SavedResource(ReadSave(data.path()), R::SPECIAL_CURRENCY), start + kInvestReward)
        << "saved with the grant";
    // Brackets the wait: no page a little after 2.0 seconds, exactly one page by about 2.7
    // seconds.
    game->StepSeconds(2.0);
    EXPECT_EQ(Opened().size(), openedBefore) << "the page waits for the reward";
    game->StepSeconds(0.7);
    ASSERT_EQ(Opened().size(), openedBefore + 1);
    EXPECT_EQ(Opened().back(), url);

    TapUi(*game, w->_investButton.Get());
    // The first step handles the tap and the second is the single frame of waiting that remains
    // once the reward is paid.
    game->Step();
    game->Step();
    EXPECT_EQ(Opened().size(), openedBefore + 2) << "at once the second time";
    EXPECT_EQ(Gems(), start + kInvestReward);
    Close();

    // A new opening must still know that the reward was paid, so its panel stays hidden.
    Open(Type::CAMPAIGN);
    EXPECT_FALSE(Shown(w->_rewardPanel.Get()));
    Close();
    game->StepSeconds(0.5);
    // Two for the two campaign openings; the newsletter opening at the start adds none. The same
    // count must appear in the logs of the three services.
    EXPECT_EQ(countOpened("engine_analytics"), 2);
    EXPECT_EQ(countOpened("game_analytics"), 2);
    EXPECT_EQ(countOpened("app_analytics"), 2);
}

// The grant and its flag reach the disk in the same step as the tap: a kill
// during the wait for the page loses neither.
TEST(NewsletterKill, AChildKilledRightAfterTheInvestKeepsTheCurrency) {
    testsupport::TempDir dir;
    const auto folder = dir.path() / "data";
    std::filesystem::create_directories(folder);
    int32_t start = -1;
    // A separate process can be killed outright, so no destructor or shutdown code gets a chance
    // to save anything afterwards.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Booted after the fork, so the game's statics and threads belong to the child alone. The
        // child leaves through _exit or the signal and does not return into the test runner, which
        // would otherwise run on in two processes.
        auto game = BootAt(kContent, folder);
        if (GameManager::UIController.Get() == nullptr) {
            ::_exit(3);
        }
        // The amount before, where the parent can read it.
        startup_test::WriteAll(folder / "start.txt", std::to_string(Gems()));
        GameManager::UIController->ShowNewsletterWindow(static_cast<int32_t>(Type::CAMPAIGN));
        game->StepSeconds(0.5);
        NewsletterWindow* w = NewsletterWin();
        if (w == nullptr || !Shown(w->_investButton.Get())) {
            ::_exit(4);
        }
        TapUi(*game, w->_investButton.Get());
        // The only step between the tap and the kill, so whatever is on disk afterwards was
        // written within it.
        game->Step();
        ::raise(SIGKILL);
        ::_exit(5);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Only death by SIGKILL passes. If the child gave up early with exit code 3 or 4, the wait
    // status is printed and the checks on the save are not reached.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    // Read after the child has ended, so the file is complete.
    start = std::stoi(startup_test::ReadAll(folder / "start.txt"));
    EXPECT_EQ(SavedResource(ReadSave(folder), R::SPECIAL_CURRENCY), start + kInvestReward);
    // The flag is loaded through the preferences, apart from the save that holds the currency, so
    // both are checked. Currency without the flag would let the reward be paid again, and the flag
    // without the currency would lose it.
    PlayerGamePrefs prefs(folder);
    prefs.Load();
    EXPECT_TRUE(prefs.Data().CampaignInvestReward);
}

}  // namespace
}  // namespace game

/*
 * Boots the whole game, accepts the consent popup, waits for the map and then works the top bar by
 * tapping screen positions. A tap goes through the UI raycast, so a covered or misplaced button
 * fails the test. Results are read from the window stack, from the analytics lines written to the
 * data folder, and from the addresses given to the local web view. Every test starts through
 * BootToMap, which gives it a fresh game and a fresh data folder.
 */
#include "engine/core/GameObject.h"
#include "engine/platform/LocalWebView.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/drops/Drop.h"
#include "game/drops/DropController.h"
#include "game/loader/OrvoGDPRPopup.h"
#include "game/localization/LanguageManager.h"
#include "game/shop/ui/ExternalShopWindow.h"
#include "game/shop/ui/ShopWindowsCreator.h"
#include "game/ui/PrestigePanel.h"
#include "game/ui/ToBeContinueWindow.h"
#include "game/ui/TopPanelController.h"
#include "game/ui/TopPanelInfoWindow.h"
#include "game/ui/TopPanelTemplate.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"
#include "game/ui/settings/SettingsWindow.h"
#include "tests/support/StartupHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace game {
namespace {

using namespace startup_test;
using R = Config::Resources;

// A fresh game booted as the app does, taken through consent to a plain map.
class TopBarInPlayTest : public ::testing::Test {
protected:
    // Windows go first, while their game is alive, and the statics last, once the game is gone. A
    // test may already have dropped its game; then the slot can be empty and the reset of the
    // pointer does nothing.
    void TearDown() override {
        if (WindowManager* w = GameManager::WindowManager.Get()) {
            w->ForceClear();
        }
        game.reset();
        ResetStatics();
    }

    // May be called again within a test once the previous game has been dropped: it clears the
    // statics and the old ui pointer and uses a new folder, so the consent popup is met each time.
    // A failed ASSERT returns only from this function, so callers check HasFatalFailure before
    // they touch ui.
    void BootToMap(int width = 1920, int height = 1080) {
        ResetStatics();
        ui = nullptr;
        data = std::make_unique<testsupport::TempDir>();
        testsupport::TestGame::Options o;
        o.boot = true;
        o.contentUrl = LANTERNHALL_DEFAULT_CONTENT_URL;
        o.dataDir = data->path();
        o.width = width;
        o.height = height;
        game = std::make_unique<testsupport::TestGame>(o);
        ASSERT_TRUE(Until(
            *game,
            [] {
                // The loader and its popup appear some time after the boot, so each pointer is
                // tested before it is followed.
                GameLoader* loader = Loader();
                return loader != nullptr && loader->orvoGDPRPopup &&
                       loader->orvoGDPRPopup->gameObject()->activeInHierarchy();
            },
            4000, "the consent popup"));
        Loader()->orvoGDPRPopup->Accept();
        ASSERT_TRUE(Until(
            *game,
            [] { return GameManager::MapController && GameManager::MapController->startedUp(); },
            4000, "the map"));
        // The tutorial's question comes first on a fresh map; the player skips it.
        while (GameManager::WindowManager->HasWindows()) {
            GameManager::WindowManager->RemoveWindow();
        }
        game->StepFrames(2);
        // Fetched only now, because the controller belongs to the map scene and its slot has
        // nothing to give before the map is up.
        ui = GameManager::UIController.Get();
        ASSERT_NE(ui, nullptr);
    }

    // The object's rectangle in screen pixels (origin bottom left).
    static engine::Rect ScreenRect(engine::GameObject* go) {
        // Brings the layout up to date first; otherwise an element shown or moved a moment ago
        // could still report its old place.
        engine::Canvas::ForceUpdateCanvases();
        auto* rt = dynamic_cast<engine::RectTransform*>(go->transform());
        engine::Canvas* canvas = go->GetComponentInParent<engine::Canvas>()->rootCanvas();
        const engine::Rect r = rt->WorldRect();
        // Two opposite corners are converted and then sorted with min and abs, so the size stays
        // positive even if the conversion flips an axis. Corners at y 700 and y 660 give y 660 and
        // height 40.
        const engine::Vec2 a = canvas->CanvasToScreen().Apply({r.x, r.y});
        const engine::Vec2 b = canvas->CanvasToScreen().Apply({r.xMax(), r.yMax()});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }

    // A tap at the object's centre, as a finger would, through the UI raycast.
    void TapOn(engine::GameObject* go) {
        const engine::Rect r = ScreenRect(go);
        const engine::Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        // The topmost hit may be a child of the target, such as a picture on a button, and still
        // counts. Any other object on top is recorded as a failure, though the tap goes ahead;
        // hitting nothing ends the helper.
        engine::GameObject* top = engine::EventSystem::RaycastTop(centre);
        ASSERT_NE(top, nullptr) << go->name() << " is not tappable";
        EXPECT_TRUE(top == go || top->transform()->IsChildOf(go->transform()))
            << go->name() << " is covered by " << top->name();
        game->Tap(centre);
        game->Step();
    }

    engine::GameObject* Bar(const char* name) {
        return ui->TopPanelController()->gameObject()->FindChild(name);
    }
    // The child that holds the icon is named in the bar's template, so the name is looked up
    // there. A resource without an entry gives null, which TapOn cannot take.
    engine::GameObject* Icon(R resource) {
        for (const auto& def : TopPanelTemplate::Elements()) {
            if (def.resource == resource) {
                return ui->GetTopElement(resource)->FindChild(def.iconName);
            }
        }
        return nullptr;
    }
    static engine::SpritePtr ResourceSprite(const std::string& name) {
        return GameManager::AssetManager->GetSprite(ResourceLoader::LoaderType::RESOURCE, name);
    }
    static std::string Text(const char* lockitId) {
        return GameManager::LanguageManager->GetLockit(lockitId);
    }
    // Reads the log from its beginning on each call, so events add up over a test. A test that
    // wants to count new ones therefore checks for an empty list before it acts. Parsing runs
    // without exceptions, and a line that is not valid JSON is skipped. If the file does not exist
    // yet, the result is empty.
    std::vector<nlohmann::json> Events(const std::string& name) {
        std::vector<nlohmann::json> out;
        std::ifstream in(data->path() / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded() && j.value("event", "") == name) {
                out.push_back(j);
            }
        }
        return out;
    }
    // The engine's reporter and both services behind the gateway.
    static std::set<std::string> Services(const std::vector<nlohmann::json>& lines) {
        // A set drops repeats, so it tells who reported but not how often.
        std::set<std::string> out;
        for (const auto& l : lines) {
            out.insert(l.value("service", ""));
        }
        return out;
    }

    // Declared first: the folder outlives the game that writes into it.
    std::unique_ptr<testsupport::TempDir> data;
    std::unique_ptr<testsupport::TestGame> game;
    UIController* ui = nullptr;
};

TEST_F(TopBarInPlayTest, TheStandardBarFitsEveryScreenWithIconsAndNothingOverlaps) {
    // The screen size is a boot option, so each pass starts a new game and drops it at the end of
    // the loop body.
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{2560, 1440}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        BootToMap(w, h);
        ASSERT_FALSE(HasFatalFailure());
        // Names are kept with the rectangles so that a failure below can say which elements clash.
        std::vector<std::pair<std::string, engine::Rect>> shown;
        for (R r : TopPanelController::StandardElements()) {
            engine::GameObject* element = ui->GetTopElement(r);
            ASSERT_TRUE(element->activeInHierarchy()) << element->name();
            shown.emplace_back(element->name(), ScreenRect(element));
            // Each counter shows its resource's shipped icon.
            auto* icon = Icon(r)->GetComponent<engine::Image>();
            ASSERT_NE(icon->sprite(), nullptr) << element->name();
            EXPECT_EQ(icon->sprite(),
                      ResourceSprite(GameManager::ContentManager->GetResource(r)->image));
        }
        engine::GameObject* settings = Bar("SettingsButton");
        ASSERT_TRUE(settings->activeInHierarchy());
        EXPECT_NE(settings->GetComponent<engine::Image>()->sprite(), nullptr);
        shown.emplace_back("SettingsButton", ScreenRect(settings));
        // The sixth element, shown when a window asks for it, has its place too.
        ui->ShowElement(R::ENERGY_REWARD_VIDEO);
        engine::GameObject* video = ui->GetTopElement(R::ENERGY_REWARD_VIDEO);
        EXPECT_NE(Icon(R::ENERGY_REWARD_VIDEO)->GetComponent<engine::Image>()->sprite(), nullptr);
        shown.emplace_back(video->name(), ScreenRect(video));

        // Each rectangle must lie inside the screen, edges included. Starting j at i + 1 compares
        // each pair once and never an element with itself.
        for (size_t i = 0; i < shown.size(); ++i) {
            const engine::Rect& a = shown[i].second;
            EXPECT_GE(a.x, 0.0f) << shown[i].first;
            EXPECT_LE(a.xMax(), static_cast<float>(w)) << shown[i].first;
            EXPECT_GE(a.y, 0.0f) << shown[i].first;
            EXPECT_LE(a.yMax(), static_cast<float>(h)) << shown[i].first;
            for (size_t j = i + 1; j < shown.size(); ++j) {
                EXPECT_FALSE(a.Overlaps(shown[j].second))
                    << shown[i].first << " overlaps " << shown[j].first;
            }
        }
        // The prestige bubble says what a tap on the prestige icon does.
        auto* prestige = ui->GetTopElement(R::PRESTIGE)->GetComponent<PrestigePanel>();
        ASSERT_TRUE(prestige->infoTooltip->activeInHierarchy());
        EXPECT_EQ(prestige->infoTooltip->FindChild("Text")->GetComponent<engine::Text>()->text(),
                  Text("prestige_tooltip"));
        // The same order as in TearDown. It is needed here because the next pass resets the
        // statics and replaces the data folder, which must not happen under a running game.
        if (WindowManager* stack = GameManager::WindowManager.Get()) {
            stack->ForceClear();
        }
        game.reset();
    }
}

TEST_F(TopBarInPlayTest, EachCounterIconOpensItsInformationWithItsIcon) {
    BootToMap();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::pair<R, const char*>> table = {
        {R::MAIN_CURRENCY, "coins_popup"},
        {R::SPECIAL_CURRENCY, "crystals_popup"},
        {R::ENERGY, "energy_popup"},
        {R::STARS, "stars_popup"},
    };
    WindowManager* stack = GameManager::WindowManager.Get();
    // Each pass must close its window before the next tap, because the bar with the icons is
    // hidden while a window is up.
    for (const auto& [resource, lockit] : table) {
        SCOPED_TRACE(lockit);
        TapOn(Icon(resource));
        auto* info = dynamic_cast<TopPanelInfoWindow*>(stack->CurrentWindow());
        ASSERT_NE(info, nullptr);
        const Resource* record = GameManager::ContentManager->GetResource(resource);
        // The window's picture is looked up by the record's id, which is also the key of its
        // title. The icon in the bar is compared with the record's image field instead, in the
        // test above.
        EXPECT_EQ(info->iconImage->sprite(), ResourceSprite(record->id));
        // Two missing sprites would compare equal, so this check gives the one before it its
        // meaning.
        EXPECT_NE(info->iconImage->sprite(), nullptr);
        EXPECT_EQ(info->titleText->text(), GameManager::LanguageManager->GetLockit(record->id));
        EXPECT_EQ(info->descText->text(), Text(lockit));
        // The bar steps aside while the window is up; the window's cross closes it.
        EXPECT_FALSE(ui->TopPanelController()->gameObject()->activeSelf());
        TapOn(info->gameObject()->FindChild("Panel/CloseButton"));
        EXPECT_FALSE(stack->HasWindows());
        EXPECT_TRUE(ui->TopPanelController()->gameObject()->activeSelf());
    }
    // The currency pluses open the main shop, the energy plus the energy shop.
    for (R resource : {R::MAIN_CURRENCY, R::SPECIAL_CURRENCY}) {
        TapOn(ui->GetTopElement(resource)->FindChild("AddButton"));
        EXPECT_TRUE(stack->IsLastWindow(ui->shopWindowsCreator->ExternalShopWindow()));
        // The shop has to be gone before the next plus can be tapped.
        stack->RemoveWindow();
        EXPECT_FALSE(stack->HasWindows());
    }
    TapOn(ui->GetTopElement(R::ENERGY)->FindChild("AddButton"));
    // This window stays open at the end; TearDown clears the stack.
    EXPECT_TRUE(stack->IsLastWindow(ui->shopWindowsCreator->EnergyWindow()));
}

TEST_F(TopBarInPlayTest, SettingsOpensFromTheBarAndReportsTheHelpPage) {
    BootToMap();
    ASSERT_FALSE(HasFatalFailure());
    WindowManager* stack = GameManager::WindowManager.Get();
    TapOn(Bar("SettingsButton"));
    // A window of another type gives null here, so the assert also checks which window the tap
    // opened.
    auto* settings = dynamic_cast<SettingsWindow*>(stack->CurrentWindow());
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->pcFullScreenToggle->gameObject()->activeInHierarchy());

    // Checked before the tap, so that the lines found afterwards come from what the tap started.
    ASSERT_TRUE(Events("open_help").empty());
    TapOn(settings->gameObject()->FindChild("Panel/HelpButton"));
    const auto reports = Events("open_help");
    EXPECT_EQ(Services(reports),
              (std::set<std::string>{"engine_analytics", "app_analytics", "game_analytics"}));
    // Three different services and three lines together mean that each reported exactly once; the
    // set alone would hide a repeat.
    EXPECT_EQ(reports.size(), 3u);
    // The help page itself opens in the web view, from the content server.
    const auto& opened = game->platform()->webView().opened();
    // The last entry is the latest page opened, and back() needs a list with at least one element,
    // so this check comes first.
    ASSERT_FALSE(opened.empty());
    // Only the path is compared, because the host in front of it depends on the content address
    // given at boot.
    EXPECT_NE(opened.back().find("/lanternhall/help/index.html"), std::string::npos);

    TapOn(settings->gameObject()->FindChild("Panel/CloseButton"));
    EXPECT_FALSE(stack->HasWindows());
}

TEST_F(TopBarInPlayTest, TheToBeContinuedWindowReportsTheEndAndUsesTheBarsCloseButton) {
    BootToMap();
    ASSERT_FALSE(HasFatalFailure());
    WindowManager* stack = GameManager::WindowManager.Get();
    ASSERT_TRUE(Events("game_finished_window").empty());
    ui->ShowToBeContinue();
    game->StepFrames(2);
    auto* window = dynamic_cast<ToBeContinueWindow*>(stack->CurrentWindow());
    ASSERT_NE(window, nullptr);
    const auto reports = Events("game_finished_window");
    EXPECT_EQ(Services(reports),
              (std::set<std::string>{"engine_analytics", "app_analytics", "game_analytics"}));

    // The bar keeps only its close button.
    for (R r : TopPanelController::StandardElements()) {
        EXPECT_FALSE(ui->GetTopElement(r)->activeSelf());
    }
    EXPECT_FALSE(Bar("SettingsButton")->activeSelf());
    // Being visible needs the parents switched on too, so the close button is checked through the
    // hierarchy. For the hidden elements their own flag is enough.
    ASSERT_TRUE(Bar("TopPanelCloseButton")->activeInHierarchy());

    // A desktop has no social app: the page opens in the browser instead.
    TapOn(window->facebookButton->gameObject());
    const auto& opened = game->platform()->webView().opened();
    ASSERT_FALSE(opened.empty());
    // The expected address is built with the window's own conversion, so this checks that the tap
    // uses it, not what the conversion returns.
    EXPECT_EQ(opened.back(), ToBeContinueWindow::WebAddress(Config::FBPAGE()));

    // The button that closes this window belongs to the bar, so the bar has to stay up here,
    // unlike with the information windows.
    TapOn(Bar("TopPanelCloseButton"));
    EXPECT_FALSE(stack->HasWindows());
    for (R r : TopPanelController::StandardElements()) {
        EXPECT_TRUE(ui->GetTopElement(r)->activeSelf());
    }
    EXPECT_TRUE(Bar("SettingsButton")->activeSelf());
    EXPECT_FALSE(Bar("TopPanelCloseButton")->activeSelf());
}

TEST_F(TopBarInPlayTest, DropIconsShowTheirResource) {
    BootToMap();
    ASSERT_FALSE(HasFatalFailure());
    auto* drops = engine::GameObject::FindObjectOfType<DropController>();
    ASSERT_NE(drops, nullptr);
    // The 6 passed in does not mean six pictures: two drops are expected in flight, counted below.
    drops->MakeAnimation(R::MAIN_CURRENCY, 6, {900.0f, 500.0f, 0.0f}, false, std::nullopt, true,
                         false, 0.0f);
    int flying = 0;
    for (const auto& drop : drops->Drops()) {
        // The list can also hold idle drops, so one that is not available is taken as flying, and
        // only those must carry the icon.
        if (!drop->IsAvailable()) {
            ++flying;
            auto* image = drop->gameObject()->GetComponent<engine::Image>();
            EXPECT_EQ(image->sprite(), ResourceSprite("icon_main_currency"));
        }
    }
    // Also proves that the loop checked something: with no drop in flight, none of the sprite
    // comparisons would have run.
    EXPECT_EQ(flying, 2);
    // Rules out that the comparisons above matched only because both sides were null.
    EXPECT_NE(ResourceSprite("icon_main_currency"), nullptr);
}

}  // namespace
}  // namespace game

#include "engine/platform/DeviceInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flying/FlyingObjectManager.h"
#include "game/loader/GameLoader.h"
#include "game/loader/Intro.h"
#include "game/localization/LanguageManager.h"
#include "game/monetizr/MonetizrDatabase.h"
#include "game/monetizr/MonetizrItemIds.h"
#include "game/monetizr/MonetizrSlotSettings.h"
#include "game/save/PCSettings.h"
#include "game/save/PlayerManager.h"
#include "game/services/SimpleGameServerManager.h"
#include "game/shop/EnergyManager.h"
#include "game/tutorial/NewTutorialManager.h"
#include "tests/game/monetizr/MonetizrHarness.h"
#include "tests/game/shop/ShopBoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace game {
namespace {

using namespace monetizrtest;

std::vector<std::string> Ids(const MonetizrDatabase& db) {
    std::vector<std::string> out;
    for (const MonetizrItem& item : db.monetizrList) {
        out.push_back(item.id);
    }
    return out;
}

// Rows that would turn into keys the game keeps for itself, or into no usable
// key at all, are left out with a line each; the good rows keep their order.
TEST(MonetizrDatabaseTest, RowsThatCannotBeKeysAreLeftOutWithAProblemEach) {
    std::vector<std::string> problems;
    auto db = MonetizrDatabase::Parse(
        "\xEF\xBB\xBF{\"monetizrList\": ["
        "{\"id\": \"mug\", \"stars\": 0},"
        "{\"id\": \"Tutorial\", \"stars\": 1},"
        "{\"id\": \"GDPRforOrvo\", \"stars\": 1},"
        "{\"id\": \"../prefs\", \"stars\": 1},"
        "{\"id\": \"\", \"stars\": 1},"
        "{\"id\": \"bag\", \"stars\": -3},"
        "{\"id\": \"cap\", \"stars\": 2.5},"
        "{\"id\": 7, \"stars\": 1},"
        "\"teapot\","
        "{\"id\": \"mug\", \"stars\": 4},"
        "{\"id\": \"lantern\", \"stars\": 50}]}",
        &problems);
    ASSERT_TRUE(db.has_value());
    EXPECT_EQ(Ids(*db), (std::vector<std::string>{"mug", "lantern"}));
    EXPECT_EQ(db->GetElementAt(1).stars, 50);
    EXPECT_EQ(problems.size(), 9u);
    EXPECT_NE(std::find_if(
                  problems.begin(), problems.end(),
                  [](const std::string& p) { return p.find("\"Tutorial\"") != std::string::npos; }),
              problems.end());

    for (const char* text : {"", "[1, 2]", "{\"monetizrList\": 3}", "{\"items\": []}", "{"}) {
        EXPECT_FALSE(MonetizrDatabase::Parse(text, nullptr).has_value()) << text;
    }
}

// The shared id rule knows every fixed key the game writes, so a new one
// cannot slip past it unnoticed.
TEST(MonetizrDatabaseTest, TheReservedKeysAreTheGamesOwnSettings) {
    const auto& reserved = MonetizrItemIds::ReservedPreferenceKeys;
    for (std::string_view key :
         {NewTutorialManager::TutorialKey, GameLoader::GDPRforOrvoKey, Intro::IntroOneTimeKey,
          LanguageManager::PlayerLanguageKey, EnergyParamsData::EnergyParamsDataKey,
          PlayerManager::UnlockSpecialBookId, PlayerManager::UnlockMainAndSpecialCurrencyId,
          PlayerManager::ShowRatingWindowId, FlyingObjectManager::FlyingObjectsNotificationsKey,
          SimpleGameServerManager::GameServerPlayerIdKey, PCSettings::PC_SETTINGS,
          engine::DeviceInfo::kInstallIdKey}) {
        EXPECT_NE(std::find(reserved.begin(), reserved.end(), key), reserved.end()) << key;
        EXPECT_FALSE(MonetizrItemIds::Problem(key).empty()) << key;
    }
    EXPECT_TRUE(MonetizrItemIds::Problem("lanternhall_mug").empty());
}

class MonetizrFlowTest : public ::testing::Test {
protected:
    void SetUp() override { ResetStatics(); }
    void TearDown() override {
        game.reset();
        ResetStatics();
    }

    MonetizrManager& Items() { return *GameManager::MonetizrManager; }

    testsupport::TempDir dir;
    std::unique_ptr<testsupport::TestGame> game;
};

// The sample asset read at start-up, with its out-of-range answers.
TEST_F(MonetizrFlowTest, TheBuiltInItemsAreReadAtStartUp) {
    game = BootToMapWith(dir.path(), "branded_goods_reach.json");
    ASSERT_EQ(Items().GetMonetizrItemsCount(), 3);
    EXPECT_EQ(Items().GetMonetizrItemId(0), "lanternhall_mug");
    EXPECT_EQ(Items().GetMonetizrItemStars(1), 15);
    EXPECT_EQ(Items().GetMonetizrItemStars(2), 50);
    EXPECT_EQ(Items().GetMonetizrItemId(3), std::nullopt);
    EXPECT_EQ(Items().GetMonetizrItemId(-1), std::nullopt);
    EXPECT_EQ(Items().GetMonetizrItemStars(3), -1);
}

// Two items in reach of the save's 15 stars: one announcement per map start,
// the dot stays until the shop is opened, and the item out of reach is never
// marked.
TEST_F(MonetizrFlowTest, ItemsInReachAnnounceOnePerMapStartUntilTheShopIsOpened) {
    game = BootToMapWith(dir.path(), "branded_goods_reach.json");
    EXPECT_TRUE(RedDotShown());
    ASSERT_TRUE(IsStacked(Popup()));
    EXPECT_EQ(Popup()->SlotIndex(), 0);
    EXPECT_TRUE(Prefs().HasKey("lanternhall_mugpopup"));
    EXPECT_FALSE(Prefs().HasKey("lanternhall_teapotpopup"));
    // Stored on disk at once, not only at the next save.
    engine::Prefs onDisk(Prefs().FilePath());
    EXPECT_TRUE(onDisk.HasKey("lanternhall_mugpopup"));

    ReloadMap(*game);
    ASSERT_TRUE(IsStacked(Popup()));
    EXPECT_EQ(Popup()->SlotIndex(), 1);
    EXPECT_TRUE(RedDotShown());

    ReloadMap(*game);
    EXPECT_FALSE(IsStacked(Popup()));
    EXPECT_TRUE(RedDotShown());

    Ui().ShowMonetizrShopWindow();
    EXPECT_FALSE(RedDotShown());
    EXPECT_TRUE(Prefs().HasKey("lanternhall_mug"));
    EXPECT_TRUE(Prefs().HasKey("lanternhall_teapot"));
    EXPECT_FALSE(Prefs().HasKey("lanternhall_lantern"));
    EXPECT_FALSE(Prefs().HasKey("lanternhall_lanternpopup"));

    ReloadMap(*game);
    EXPECT_FALSE(RedDotShown());
    EXPECT_FALSE(IsStacked(Popup()));
}

// The popup's button opens the shop scrolled to its item; the map button's
// shop puts row 0 in the middle (at the top, the list's clamp).
TEST_F(MonetizrFlowTest, ThePopupsShopScrollsToItsItemTheButtonsShopStartsAtRowZero) {
    game = BootToMapWith(dir.path(), "branded_goods_reach.json");
    ReloadMap(*game);
    // The running promotions and the video packs' news open over the announcement.
    for (int i = 0; i < 2 && !Windows().IsLastWindow(Popup()); ++i) {
        Windows().RemoveWindow();
    }
    ASSERT_TRUE(Windows().IsLastWindow(Popup()));
    ASSERT_EQ(Popup()->SlotIndex(), 1);
    game->StepFrames(2);
    engine::Transform* open = Popup()->transform()->Find("Panel/OpenMonetizrShopButton");
    ASSERT_NE(open, nullptr);
    open->gameObject()->GetComponent<engine::Button>()->Press();
    ASSERT_TRUE(Windows().IsLastWindow(GoodsShop()));
    EXPECT_FALSE(IsStacked(Popup()));
    EXPECT_FALSE(RedDotShown());
    SettleShop(*game);
    engine::RecyclingList& list = *ShopList().List();
    ASSERT_EQ(list.count(), 3);
    ASSERT_GT(list.maxScrollOffset(), 0.0f);
    EXPECT_GT(list.scrollOffset(), 0.0f);
    EXPECT_EQ(GoodsShop()->SlotIndex(), -1);

    GoodsShop()->Close();
    EXPECT_FALSE(IsStacked(GoodsShop()));
    engine::Transform* button = Ui().mapCanvas->transform()->Find("RightPanel/MonetizrShopButton");
    ASSERT_NE(button, nullptr);
    button->gameObject()->GetComponent<engine::Button>()->Press();
    ASSERT_TRUE(Windows().IsLastWindow(GoodsShop()));
    SettleShop(*game);
    EXPECT_EQ(list.count(), 3);
    EXPECT_FLOAT_EQ(list.scrollOffset(), 0.0f);
}

// A row's two states by the stars the list was made with.
TEST_F(MonetizrFlowTest, ARowIsLockedBelowItsStarsWithTheStarsGatheredAndUnlockedAtThem) {
    game = BootToMapWith(dir.path(), "branded_goods_reach.json");
    Ui().ShowMonetizrShopWindow();
    SettleShop(*game);
    MonetizrSlotSettings* slot = ShopList().GetSlot(0);
    ASSERT_NE(slot, nullptr);

    MonetizrShopModel model;
    model.MonetizrItem.SetId("lanternhall_lantern");
    model.MonetizrItem.SetStars(50);
    slot->Create(model, 40);
    EXPECT_TRUE(slot->GetLockedStateActiveInHierarchy());
    EXPECT_FALSE(slot->unlockedState->activeSelf());
    EXPECT_EQ(slot->slotId, "lanternhall_lantern");
    EXPECT_EQ(slot->starsTMP->text(), "40/50");
    EXPECT_FLOAT_EQ(slot->starsFillImage->fillAmount(), 0.8f);
    EXPECT_EQ(slot->shopLockedSlotTitleTMP->text(), "Brass Lantern");
    EXPECT_NE(slot->shopLockedSlotItemImage->sprite(), nullptr);

    slot->Create(model, 50);
    EXPECT_FALSE(slot->GetLockedStateActiveInHierarchy());
    EXPECT_TRUE(slot->unlockedState->activeInHierarchy());
    EXPECT_EQ(slot->shopUnlockedSlotTitleTMP->text(), "Brass Lantern");

    // The list itself, made with the save's 15 stars: the third item is locked.
    EXPECT_EQ(ShopList().playerAllStars, 15);
    MonetizrSlotSettings* locked = ShopList().GetSlot(2);
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->GetLockedStateActiveInHierarchy());
    EXPECT_EQ(locked->starsTMP->text(), "15/50");
    EXPECT_FLOAT_EQ(locked->starsFillImage->fillAmount(), 0.3f);
}

// An unlocked row reports the click to both reporters and hands its tag to
// the branded-goods service.
TEST_F(MonetizrFlowTest, AnUnlockedRowOpensItsProductAndReportsTheClick) {
    game = BootToMapWith(dir.path(), "branded_goods_reach.json");
    Ui().ShowMonetizrShopWindow();
    SettleShop(*game);
    MonetizrSlotSettings* slot = ShopList().GetSlot(1);
    ASSERT_NE(slot, nullptr);
    ASSERT_FALSE(slot->GetLockedStateActiveInHierarchy());
    engine::Transform* show = slot->transform()->Find("UnlockedState/ShowProductButton");
    ASSERT_NE(show, nullptr);
    show->gameObject()->GetComponent<engine::Button>()->Press();
    game->StepFrames(2);

    EXPECT_EQ(game->platform()->brandedGoods().shown(),
              (std::vector<std::string>{"lanternhall_teapot"}));
    int clicks = 0;
    bool tagged = false;
    for (const shoptest::Logged& l : shoptest::AnalyticsLog(game->dataDir())) {
        if (l.event == "monetizr_shop_clicked_item") {
            ++clicks;
            EXPECT_EQ(l.params.value("monetizr_item", ""), "lanternhall_teapot") << l.service;
        }
        if (l.service == "branded_goods" && l.event == "show_product") {
            tagged = l.params.value("product_tag", "") == "lanternhall_teapot" &&
                     l.params.value("locked", true) == false;
        }
    }
    EXPECT_GE(clicks, 2);
    EXPECT_TRUE(tagged);
}

// Without the asset there is nothing to list, mark or announce.
TEST_F(MonetizrFlowTest, AMissingAssetGivesNoRowsNoDotAndNoPopup) {
    game = BootToMapWith(dir.path() / "data", "map_progress.json",
                         AssetsWith(dir.path(), std::nullopt));
    EXPECT_EQ(Items().GetMonetizrItemsCount(), 0);
    EXPECT_FALSE(RedDotShown());
    EXPECT_FALSE(IsStacked(Popup()));
    Ui().ShowMonetizrShopWindow();
    ASSERT_TRUE(Windows().IsLastWindow(GoodsShop()));
    SettleShop(*game);
    EXPECT_EQ(ShopList().List()->count(), 0);
    EXPECT_TRUE(ShopList().Data().empty());
}

// An item named like one of the game's own settings would overwrite it when
// marked seen; it is left out, and the good item after it takes its place.
TEST_F(MonetizrFlowTest, AnItemWhoseIdCollidesWithAGameSettingIsLeftOut) {
    const std::string asset =
        "{\"monetizrList\": [{\"id\": \"Tutorial\", \"stars\": 0},"
        " {\"id\": \"lanternhall_teapot\", \"stars\": 0}]}";
    game = BootToMapWith(dir.path() / "data", "map_progress.json", AssetsWith(dir.path(), asset));
    ASSERT_EQ(Items().GetMonetizrItemsCount(), 1);
    EXPECT_EQ(Items().GetMonetizrItemId(0), "lanternhall_teapot");
    const bool hadTutorial = Prefs().HasKey("Tutorial");
    const std::string tutorial = Prefs().GetString("Tutorial");
    ASSERT_TRUE(IsStacked(Popup()));
    EXPECT_EQ(Popup()->SlotIndex(), 0);
    Ui().ShowMonetizrShopWindow();
    EXPECT_TRUE(Prefs().HasKey("lanternhall_teapot"));
    EXPECT_EQ(Prefs().HasKey("Tutorial"), hadTutorial);
    EXPECT_EQ(Prefs().GetString("Tutorial"), tutorial);
    EXPECT_FALSE(Prefs().HasKey("Tutorialpopup"));
}

}  // namespace
}  // namespace game

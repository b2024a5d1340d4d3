/*
 * Plays the quest window in a booted game: the fixture opens it through the UI controller, finds
 * slots by quest id, and presses buttons either through the UI or by calling the slot directly.
 * Progress is made by giving the player resources, which travels through the quest to the labels
 * and buttons of its slot and to the HUD counter. Cases that need a special record use a loose
 * slot outside the window's own list, so the active quests stay as they were. Game time is stepped
 * by hand, which lets the tests look just before and just after a delay.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/TimeManager.h"
#include "game/drops/DropController.h"
#include "game/map/MapController.h"
#include "game/offers/ClaimRewardVideoBookPopup.h"
#include "game/progression/quests/ui/DailyQuestSlot.h"
#include "game/progression/quests/ui/QuestIconViewer.h"
#include "game/progression/quests/ui/QuestSlot.h"
#include "game/progression/quests/ui/QuestWindow.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ui/ExternalShopWindow.h"
#include "game/shop/ui/ShopWindowsCreator.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowType.h"
#include "game/ui/components/ScrollRectEnsureVisible.h"
#include "tests/game/map/LaunchHarness.h"
#include "tests/game/progression/quests/QuestsWorld.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// The quest window on the town map as the player meets it: its slots follow
// the quests, collecting and skipping, the daily slot, and the HUD's button.
namespace game {
namespace {

using namespace queststest;
using Type = ResourceLoader::LoaderType;

// Every test gets its own save directory and booted game, so quests collected or skipped in one
// test do not affect another.
class QuestWindowTest : public ::testing::Test {
protected:
    void SetUp() override { game = BootAt(dir.path()); }
    void TearDown() override {
        // The game goes first, while the statics it works with are still in place; only then are
        // they reset for the next test.
        game.reset();
        startup_test::ResetStatics();
    }

    // Gives null when the creator has no quest window to return or returns one of another type.
    // The lookup does not tell whether the window is open, which is what OnTop is for.
    QuestWindow* Window() const {
        return dynamic_cast<QuestWindow*>(
            GameManager::UIController->windowsCreator->Get(WindowType::QuestWindow));
    }
    bool OnTop(const BaseWindow* w) const {
        return w != nullptr && GameManager::WindowManager->IsLastWindow(w);
    }
    // Returns the window after a few frames, so its slots are built and laid out before a test
    // reads or taps them.
    QuestWindow* Open() {
        GameManager::UIController->ShowQuestWindow();
        game->StepFrames(3);
        EXPECT_TRUE(OnTop(Window()));
        return Window();
    }
    // The list's rows top to bottom, by object name.
    std::vector<std::string> Rows() const {
        std::vector<std::string> names;
        engine::RectTransform* list = Window()->content.Get();
        for (int i = 0; i < list->childCount(); ++i) {
            names.push_back(list->GetChild(i)->gameObject()->name());
        }
        return names;
    }
    // Matches the quest's id, not the position, because rows move when a quest is replaced. Null
    // means that no slot in the window belongs to that id.
    QuestSlot* SlotOf(const std::string& id) const {
        for (const auto& [quest, ref] : Window()->Slots()) {
            if (quest->Id() == id) {
                return ref.Get();
            }
        }
        return nullptr;
    }
    // A slot of its own under the window, for a quest made outside the list.
    QuestSlot* LooseSlot(GameQuest& quest) {
        // The slot is parented to the window but never entered in Slots(), so Rows and SlotOf do
        // not find it. It is initialized with a reference to the quest, so the caller must keep
        // the quest alive while using the slot.
        engine::GameObject* go = QuestSlot::BuildTemplate(Window()->gameObject()->transform());
        auto* slot = go->GetComponent<QuestSlot>();
        slot->Initialize(quest);
        return slot;
    }
    // Looks at the whole hierarchy, so a button under a hidden parent counts as hidden even if it
    // is switched on itself.
    static bool Shown(const engine::Component* c) {
        return c != nullptr && c->gameObject()->activeInHierarchy();
    }
    // An unset reference gives a text that no expectation matches, so the test fails with a
    // readable value instead of following null.
    static std::string TextOf(const engine::Ref<engine::Text>& t) {
        return t.Get() != nullptr ? t->text() : std::string("<none>");
    }
    static void FinishDaily() {
        // The fixture's daily quest asks for 10 wood and 8 bricks. Giving the full amounts
        // completes it from whatever progress it has, since surplus is capped.
        Player().AddResource(R::WOOD, 10, {}, true, false);
        Player().AddResource(R::BRICK, 8, {}, true, false);
        ASSERT_TRUE(Quests().ActiveDailyQuest()->IsComplete());
    }
    size_t Flying() const { return GameManager::MapController->dropController->FlyingCount(); }

    // Declared before the game, so the directory is destroyed after it.
    testsupport::TempDir dir;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(QuestWindowTest,
       TheListHoldsTheDailySlotFirstAndCollectingTheMiddleQuestPutsTheNextInItsPlace) {
    QuestWindow* w = Open();
    EXPECT_EQ(Rows(),
              (std::vector<std::string>{"DailyQuestSlot_daily_town", "QuestSlot_get_coins",
                                        "QuestSlot_upgrade_town_hall", "QuestSlot_unlock_port"}));
    EXPECT_FALSE(Shown(w->_collectAllButton.Get() ? w->_collectAllButton->transform() : nullptr));
    // The fixture's town hall is done: only its collect button shows.
    QuestSlot* middle = SlotOf("upgrade_town_hall");
    ASSERT_NE(middle, nullptr);
    EXPECT_TRUE(Shown(middle->collectButton.Get()));
    EXPECT_FALSE(Shown(middle->showButton.Get()));
    EXPECT_FALSE(Shown(middle->skipButton.Get()));
    EXPECT_EQ(middle->collectButton->gameObject()->name(), "Collect_upgrade_town_hall");
    QuestSlot* first = SlotOf("get_coins");
    EXPECT_TRUE(Shown(first->showButton.Get()));
    EXPECT_TRUE(Shown(first->skipButton.Get()));
    EXPECT_FALSE(Shown(first->collectButton.Get()));
    EXPECT_EQ(TextOf(first->progressValueText), "0/200");
    EXPECT_EQ(TextOf(first->descriptionText), "Earn 200 coins");

    const int32_t coins = Player().GetResource(R::MAIN_CURRENCY);
    // Pressed through the UI, so the button must be reachable and wired to the slot, not merely
    // shown.
    launchtest::TapUi(*game, middle->collectButton.Get());
    game->StepFrames(1);
    // Gone at once, the replacement in its row; paid once, its coins flying.
    EXPECT_EQ(Rows(),
              (std::vector<std::string>{"DailyQuestSlot_daily_town", "QuestSlot_get_coins",
                                        "QuestSlot_collect_wood", "QuestSlot_unlock_port"}));
    // The index counts the daily slot: daily 0, coins 1, town hall 2. The replacement is put at
    // this index; appending it instead would place it below the port quest.
    EXPECT_EQ(w->LastDestroyedSlotIndex(), 2);
    EXPECT_EQ(SlotOf("upgrade_town_hall"), nullptr);
    EXPECT_EQ(Player().GetResource(R::MAIN_CURRENCY), coins + 100);
    // The reward is 100 coins, but the number of flying icons stops at five.
    EXPECT_EQ(Flying(), 5u);
    EXPECT_EQ(TextOf(SlotOf("collect_wood")->progressValueText), "0/20");
}

TEST_F(QuestWindowTest, ARewardFliesAtMostFiveIconsAndABookRewardShowsTheWindowsPopup) {
    QuestWindow* w = Open();
    struct Case {
        int32_t amount;
        size_t icons;
    };
    // 250 coins fly as 5 icons and 3 coins as 3: the smaller of the amount and five.
    for (const Case& c : {Case{250, 5}, Case{3, 3}}) {
        SCOPED_TRACE(c.amount);
        Quest record = Record(QT::GET_RESOURCES, {}, 1, R::MAIN_CURRENCY);
        record.Reward.Amount = c.amount;
        std::shared_ptr<GameQuest> quest = Make(record);
        QuestSlot* slot = LooseSlot(*quest);
        quest->SetProgress(1);
        game->StepFrames(1);
        // Makes sure the count after collecting belongs to this case alone.
        ASSERT_EQ(Flying(), 0u);
        slot->CollectQuest();
        EXPECT_EQ(Flying(), c.icons);
        // Long enough for the icons to land, so that the next case starts with none in the air.
        game->StepSeconds(4.0);
    }
    for (const LootBoxType book : {LootBoxType::NORMAL_BOX, LootBoxType::SPECIAL_BOX}) {
        Quest record = Record(QT::GET_RESOURCES, {}, 1, R::MAIN_CURRENCY);
        record.Reward.Book = book;
        record.Reward.Amount = 1;
        std::shared_ptr<GameQuest> quest = Make(record);
        // Unlike a loose slot, this one is made by the window and entered at the end of its list,
        // where the next line picks it up. Its book reward can then be shown in the window's own
        // popup.
        w->CreateSlot(*quest);
        QuestSlot* slot = w->Slots().back().second.Get();
        quest->SetProgress(1);
        slot->CollectQuest();
        ClaimRewardVideoBookPopup* popup = w->_claimRewardVideoBookPopup.Get();
        ASSERT_TRUE(popup->IsShown());
        EXPECT_EQ(popup->ShowsSpecialBook(), book == LootBoxType::SPECIAL_BOX);
        // A book reward goes to the popup and sends no icons to the HUD.
        EXPECT_EQ(Flying(), 0u);
        // Hidden again so that the next pass proves its own collect opened the popup, not the one
        // before.
        popup->Hide();
    }
}

TEST_F(QuestWindowTest, CollectingTheDailyQuestKeepsItsSlotForASecondAndAHalfAndPaysOnce) {
    QuestWindow* w = Open();
    DailyQuestSlot* daily = w->DailySlot();
    ASSERT_NE(daily, nullptr);
    // Lucy's picture, two target bars of three, the time left in the day.
    for (const DailyQuestSlot::CharacterData& c : daily->_characters) {
        // Exactly the picture whose name is lucy may be active; the loop also catches a second
        // character left switched on.
        EXPECT_EQ(c.Image->activeSelf(), c.Name == "lucy") << c.Name;
    }
    EXPECT_TRUE(Shown(daily->_requirementViews[0].Get()));
    EXPECT_TRUE(Shown(daily->_requirementViews[1].Get()));
    // The slot has three bars but this quest has two targets, so the third stays hidden.
    EXPECT_FALSE(Shown(daily->_requirementViews[2].Get()));
    const int32_t left = GameManager::TimeManager->GetSeconds(QuestManager::DAILY_QUEST_TIME_ID);
    EXPECT_EQ(TextOf(daily->_timerText), Helper::FormatTime(left));
    // The ring shows the seconds left as a share of 86399, so it empties as the day runs out.
    EXPECT_NEAR(daily->_fillTimerImage->fillAmount(), left / 86399.0, 1e-4);
    game->StepSeconds(2.0);
    const int32_t later = GameManager::TimeManager->GetSeconds(QuestManager::DAILY_QUEST_TIME_ID);
    // The clock must really have moved, otherwise an unchanged label would pass the comparison
    // below.
    ASSERT_LT(later, left);
    EXPECT_EQ(TextOf(daily->_timerText), Helper::FormatTime(later));
    // The background is drawn once and kept.
    ASSERT_TRUE(Quests().HasDailyBackground());
    // The slot's sprite is compared with the background the quest manager remembers, so a second
    // draw made by the slot itself would show up here.
    EXPECT_EQ(daily->_background->sprite(), GameManager::AssetManager->GetSprite(
                                                Type::DAILY_QUEST, Quests().GetDailyBackground()));

    Player().AddResource(R::WOOD, 3, {}, true, false);
    EXPECT_EQ(TextOf(daily->_requirementViews[0]->_progressText), "3/10");
    // 3 of 10 fills the bar to 0.3, while the brick bar stays at 0: each bar follows its own
    // target.
    EXPECT_NEAR(daily->_requirementViews[0]->_fillImage->fillAmount(), 0.3, 1e-4);
    EXPECT_EQ(TextOf(daily->_requirementViews[1]->_progressText), "0/8");
    EXPECT_TRUE(Shown(daily->_showButton.Get()));
    FinishDaily();
    EXPECT_TRUE(Shown(daily->_collectButton.Get()));
    EXPECT_FALSE(Shown(daily->_showButton.Get()));

    const int32_t coins = Player().GetResource(R::MAIN_CURRENCY);
    launchtest::TapUi(*game, daily->_collectButton.Get());
    // The slot is still there during its delay, so a second collect can reach it. It has to be
    // refused by the slot or the quest, not by the slot's absence.
    daily->CollectQuest();
    EXPECT_EQ(Player().GetResource(R::MAIN_CURRENCY), coins + 100) << "a second press pays nothing";
    // 1.4 seconds and then 0.2 more bracket the delay of one and a half: the slot must survive the
    // first step and be gone after the second.
    game->StepSeconds(1.4);
    EXPECT_EQ(w->DailySlot(), daily);
    EXPECT_EQ(Rows().front(), "DailyQuestSlot_daily_town");
    game->StepSeconds(0.2);
    EXPECT_EQ(w->DailySlot(), nullptr);
    EXPECT_EQ(Rows().front(), "QuestSlot_get_coins");
    // Checked again after the removal, in case the delayed step paid the reward a second time.
    EXPECT_EQ(Player().GetResource(R::MAIN_CURRENCY), coins + 100);

    // No other daily slot the same day, on reopening either.
    GameManager::WindowManager->RemoveWindow();
    game->StepFrames(2);
    Open();
    // The pointer from the first opening is used again, so this relies on the window object being
    // kept and reused between openings.
    EXPECT_EQ(w->DailySlot(), nullptr);
    EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(QuestWindowTest, TheSkipButtonFollowsThePriceAndAShortPriceOpensTheCrystalShop) {
    Open();
    struct Case {
        const char* name;
        R price;
        bool complete;
        bool skipShown;
    };
    // A skip button needs two things, a price and an unfinished quest; the first and last cases
    // each take one of them away.
    for (const Case& c : {Case{"no price", R::NONE, false, false},
                          Case{"crystals", R::SPECIAL_CURRENCY, false, true},
                          Case{"complete", R::SPECIAL_CURRENCY, true, false}}) {
        SCOPED_TRACE(c.name);
        Quest record = Record(QT::GET_RESOURCES, {}, 5, R::WOOD);
        record.SkipPrice = {c.price, 50};
        std::shared_ptr<GameQuest> quest = Make(record);
        if (c.complete) {
            quest->SetProgress(5);
        }
        QuestSlot* slot = LooseSlot(*quest);
        game->StepFrames(1);
        // Skip follows from the quest alone: the player's crystals play no part in whether the
        // button is shown.
        EXPECT_EQ(Shown(slot->skipButton.Get()), c.skipShown);
        if (c.skipShown) {
            EXPECT_EQ(TextOf(slot->skipValueText), "50");
            EXPECT_EQ(slot->skipResourceValueImage->sprite(),
                      GameManager::AssetManager->GetSprite(Type::RESOURCE, "crystal"));
        }
    }

    // Fifty crystals asked, thirty held: the shop's crystal packs from 20 on.
    Quest record = Record(QT::GET_RESOURCES, {}, 5, R::WOOD);
    record.SkipPrice = {R::SPECIAL_CURRENCY, 50};
    std::shared_ptr<GameQuest> quest = Make(record);
    QuestSlot* slot = LooseSlot(*quest);
    Player().SetResource(R::SPECIAL_CURRENCY, 30, true, true);
    game->StepFrames(1);
    // The button can be pressed although the price cannot be paid; the press then leads to the
    // shop instead of skipping.
    launchtest::TapUi(*game, slot->skipButton.Get());
    game->StepSeconds(1.0);
    ExternalShopWindow* shop = GameManager::UIController->shopWindowsCreator->ExternalShopWindow();
    ASSERT_TRUE(OnTop(shop));
    EXPECT_EQ(shop->CurrentTab(), ShopItem::Category::SPECIAL_CURRENCY);
    // The shortfall, 50 less 30, is handed to the shop as the smallest pack worth showing.
    EXPECT_EQ(shop->MinValue(), 20);
    // A skip that fails for lack of crystals must not take the ones that are there.
    EXPECT_EQ(Player().GetResource(R::SPECIAL_CURRENCY), 30);
}

TEST_F(QuestWindowTest, OpeningScrollsAfterASecondToTheDailySlotOrElseTheFirstCompleteQuest) {
    QuestWindow* w = Open();
    engine::ScrollRect* scroll =
        w->_scrollRectEnsureVisible->gameObject()->GetComponent<engine::ScrollRect>();
    // The town hall's slot, the second regular one, is complete.
    game->StepSeconds(0.8);
    // 1.0 is the top of the list and 0.0 the bottom, so the list has not moved yet.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f) << "not before a second";
    game->StepSeconds(1.0);
    // 1.8 seconds after opening, the wait is over and the list has moved down towards the complete
    // slot.
    EXPECT_LT(scroll->verticalNormalizedPosition(), 0.5f);

    // With the daily quest complete too, the window goes back to the top for it.
    FinishDaily();
    GameManager::WindowManager->RemoveWindow();
    game->StepFrames(2);
    Open();
    // Put at the bottom by hand, so that ending near the top can only come from the window's own
    // scrolling. The town hall quest is still complete here, which shows that the daily slot is
    // preferred.
    scroll->SetVerticalNormalizedPosition(0.0f);
    game->StepSeconds(1.8);
    EXPECT_GT(scroll->verticalNormalizedPosition(), 0.95f);
}

TEST_F(QuestWindowTest, ASlotsLabelsFollowOnlyItsOwnQuest) {
    Open();
    QuestSlot* coins = SlotOf("get_coins");
    QuestSlot* port = SlotOf("unlock_port");
    Player().AddResource(R::MAIN_CURRENCY, 50, {}, true, false);
    // 50 of 200 also fills a quarter of the bar, as the next line checks.
    EXPECT_EQ(TextOf(coins->progressValueText), "50/200");
    EXPECT_NEAR(coins->progressFillImage->fillAmount(), 0.25, 1e-4);
    // Another quest's report changes nothing in this slot.
    port->OnProgressChanged(*Active("get_coins"));
    EXPECT_EQ(TextOf(port->progressValueText), "0/1");
    EXPECT_FLOAT_EQ(port->progressFillImage->fillAmount(), 0.0f);
    Player().AddResource(R::MAIN_CURRENCY, 150, {}, true, false);
    // 50 and 150 reach the target exactly, and at that moment collecting takes the place of
    // skipping.
    EXPECT_EQ(TextOf(coins->progressValueText), "200/200");
    EXPECT_TRUE(Shown(coins->collectButton.Get()));
    EXPECT_FALSE(Shown(coins->skipButton.Get()));
}

// What a slot shows for each kind of reward and quest: pictures, icons, and
// a daily quest that came as a new quest.
TEST_F(QuestWindowTest, RewardPicturesProgressIconsAndADailyQuestInARegularSlot) {
    Open();
    struct Picture {
        std::vector<R> resources;
        LootBoxType book;
        Type table;
        const char* sprite;
    };
    const std::vector<Picture> pictures = {
        {{R::ENERGY}, LootBoxType::NONE, Type::QUEST, "reward_energy"},
        {{R::SPECIAL_CURRENCY}, LootBoxType::NONE, Type::QUEST, "reward_gems"},
        {{R::MAIN_CURRENCY}, LootBoxType::NONE, Type::QUEST, "reward_coins"},
        {{R::WOOD}, LootBoxType::NONE, Type::RESOURCE, "icon_wood"},
        {{R::MAIN_CURRENCY, R::WOOD}, LootBoxType::NONE, Type::COLLECTION, "quest_reward_pack"},
        {{}, LootBoxType::NORMAL_BOX, Type::OTHER, "normal_book"},
        {{}, LootBoxType::SPECIAL_BOX, Type::QUEST, "reward_books"},
    };
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.sprite);
        Quest record = Record(QT::GET_RESOURCES, {}, 5, R::WOOD);
        record.Reward.Resources = p.resources;
        record.Reward.Book = p.book;
        // Every record carries this picture id, yet it may appear only in the row with two
        // resources. A single resource or a book has a picture of its own that must win.
        record.Reward.ImageId = "quest_reward_pack";
        record.Reward.Amount = 7;
        std::shared_ptr<GameQuest> quest = Make(record);
        QuestSlot* slot = LooseSlot(*quest);
        engine::SpritePtr expected = GameManager::AssetManager->GetSprite(p.table, p.sprite);
        // If the sprite were missing, the comparison below could pass with null on both sides.
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(slot->reward.rewardImage->sprite(), expected);
        EXPECT_EQ(TextOf(slot->reward.rewardValue), "7");
        EXPECT_EQ(TextOf(slot->reward.rewardValueGlow), "7");
    }

    struct Icon {
        QT type;
        R resource;
        LootBoxType book;
        // No value and an empty string are different answers: the special item gives no icon id at
        // all, while a book quest without a kind gives an empty one.
        std::optional<std::string> id;
    };
    const std::vector<Icon> icons = {
        {QT::UPGRADE_SECTORS, R::NONE, LootBoxType::NONE, "quest_upgrade"},
        {QT::UNLOCK_SECTOR, R::NONE, LootBoxType::NONE, "quest_unlock"},
        {QT::GET_RESOURCES, R::WIRES, LootBoxType::NONE, "quest_cables"},
        {QT::REACH_GENERAL_RESOURCES, R::SPECIAL_ITEM, LootBoxType::NONE, std::nullopt},
        {QT::GET_HO_SCENE_STARS, R::NONE, LootBoxType::NONE, "quest_stars"},
        {QT::ACQUIRE_MAP_DECORATIONS, R::NONE, LootBoxType::NONE, "quest_map_decoration"},
        {QT::OPEN_BOOK, R::NONE, LootBoxType::SPECIAL_BOX, "quest_purple_book"},
        {QT::OPEN_BOOK, R::NONE, LootBoxType::NONE, ""},
        {QT::WATCH_VIDEO, R::NONE, LootBoxType::NONE, "quest_watch_video"},
    };
    for (const Icon& i : icons) {
        Quest record = Record(i.type, {}, 1, i.resource);
        record.Requirement.Book = i.book;
        const std::shared_ptr<GameQuest> quest = Make(record);
        if (quest == nullptr) {
            continue;
        }
        EXPECT_EQ(QuestSlot::ProgressIconId(*quest), i.id) << static_cast<int>(i.type);
    }
    // Every icon the table names is drawn.
    for (const auto& [resource, sprite] : QuestSlot::resourceImages) {
        // Guards the table itself: an entry added to resourceImages needs a sprite of that name in
        // the quest set.
        EXPECT_NE(GameManager::AssetManager->GetSprite(Type::QUEST, sprite), nullptr) << sprite;
    }

    // A daily quest announced as a new quest: the flag, and an empty bar for its 0 total.
    Quest daily = Record(QT::GET_RESOURCES, {}, 0, R::NONE);
    daily.IsDaily = true;
    daily.DailyRequirement.Resources = {{R::WOOD, 10}};
    std::shared_ptr<GameQuest> quest = Make(daily);
    QuestSlot* slot = LooseSlot(*quest);
    EXPECT_TRUE(slot->dailyFlag->activeSelf());
    EXPECT_EQ(TextOf(slot->progressValueText), "0/0");
    // With a total of 0 the fill cannot be worked out as progress over total; it has to be set to
    // 0, or the division would give no usable number.
    EXPECT_FLOAT_EQ(slot->progressFillImage->fillAmount(), 0.0f);
}

TEST_F(QuestWindowTest, TheHudButtonCountsQuestsToCollectAndHidesWhenNoneIsLeft) {
    auto* viewer = engine::GameObject::FindObjectOfType<QuestIconViewer>();
    ASSERT_NE(viewer, nullptr);
    game->StepFrames(2);
    EXPECT_TRUE(viewer->button->activeSelf());
    // The town hall's quest is done from the start.
    EXPECT_TRUE(viewer->notificationPanel->activeSelf());
    EXPECT_EQ(viewer->notificationValueText->text(), "1");
    FinishDaily();
    // Read without stepping a frame, so the counter has to follow the quest's report directly and
    // not wait for an update.
    EXPECT_EQ(viewer->notificationValueText->text(), "2");
    EXPECT_TRUE(viewer->notificationParticles->activeSelf());

    // The button opens the window; with every quest done the window closes.
    launchtest::TapUi(*game, viewer->button->GetComponent<engine::Button>());
    game->StepFrames(3);
    ASSERT_TRUE(OnTop(Window()));
    Quests().ActiveDailyQuest()->Collect();
    // Crystals to pay for the skips in the loop below; a skip without its full price would not end
    // the quest.
    Player().AddResource(R::SPECIAL_CURRENCY, 100, {}, false, false);
    // Every ended quest lets the next one in, so the loop works through the whole queue and not
    // just the three shown. Each pass must end the front quest, or the loop would not finish.
    while (Quests().IsAnyRegularQuestActive()) {
        // Held by value: ending the quest changes the active list, and this copy keeps it alive
        // until the call returns.
        const std::shared_ptr<GameQuest> first = Quests().ActiveRegularQuests().front();
        if (first->SkipPrice().Resource == R::NONE) {
            // A quest without a skip price has to end the other way, by being filled to its total
            // and collected.
            first->SetProgress(first->Total());
            first->Collect();
        } else {
            first->Skip();
        }
    }
    game->StepFrames(3);
    EXPECT_FALSE(viewer->button->activeSelf());
    EXPECT_FALSE(viewer->notificationPanel->activeSelf());
    // Nothing here closes the window by hand, so it must have closed itself when the last quest
    // ended.
    EXPECT_FALSE(GameManager::WindowManager->HasWindowType<QuestWindow>());
}

}  // namespace
}  // namespace game

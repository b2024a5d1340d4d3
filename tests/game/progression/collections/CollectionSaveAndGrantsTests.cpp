#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/collections/CollectionContainer.h"
#include "tests/game/offers/OfferWorld.h"
#include "tests/game/progression/collections/CollectionsWorld.h"

#include <gtest/gtest.h>

#include <string>

// The collections' record through a save of an older build and back, the
// grant of a purchase's collection items, and the older one-collection panel.
namespace game {
namespace {

using namespace collectionstest;

// Parses the fixture with the game's own save reader, so the expected record has the same form as
// the loaded one. A parse failure fails the test with the reader's message, and a save without the
// record gives an empty one.
CollectionData FixtureRecord() {
    SaveData data;
    std::string error;
    EXPECT_TRUE(SaveFile::FromJsonText(
        startup_test::ReadAll(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "save" /
                              "collections_saved.json"),
        data, error))
        << error;
    return data.collectionData.value_or(CollectionData{});
}

TEST(CollectionSave, ASavedRecordLoadsAndIsWrittenBackAsItWasFieldsOfNewerBuildsIncluded) {
    testsupport::TempDir dir;
    maptest::PlaceSave(dir.path(), "collections_saved.json");
    const CollectionData fixture = FixtureRecord();
    // Without such a field the comparisons below would still pass but prove nothing about unknown
    // fields being kept.
    ASSERT_FALSE(fixture.extra.empty()) << "the fixture carries a field this build does not know";
    // The second start, a minute later, reuses the folder and so reads what the first run left
    // there. The game lives inside the loop body and is gone before the next boot.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        auto game = BootAt(dir.path(), T0 + start * 60);
        EXPECT_EQ(Collections().GetLevel("collection_clocks"), 2);
        EXPECT_EQ(Collections().GetLevel("collection_sea"), 1);
        EXPECT_EQ(Collections().GetItemCollect("pocket_watch"), 3);
        EXPECT_EQ(Collections().GetItemCollect("compass"), 1);
        EXPECT_EQ(Collections().GetItemCollect("pearl"), 1);
        // An item absent from the record has no entry at all, rather than an entry of 0.
        EXPECT_EQ(Collections().GetItem("hourglass"), nullptr);
        // Still running: the saved promotion goes on.
        EXPECT_TRUE(Collections().isPromotionActive());
        EXPECT_EQ(Collections().currentPromotion(), *fixture.promotion);
        // The record is compared in memory and then on disk, so a field lost in loading or in
        // writing shows up.
        EXPECT_EQ(Collections().ConvertCollectionToData(), fixture);
        EXPECT_EQ(SavedCollections(dir.path()), fixture);
    }
}

TEST(CollectionSave, ANewGameAndASaveWithoutTheRecordStartWithNothingCollected) {
    for (const char* fixture : {"", "map_progress.json"}) {
        SCOPED_TRACE(fixture);
        // A folder of its own for each pass, so the save written by the first cannot feed the
        // second.
        testsupport::TempDir dir;
        shoptest::BootOptions o;
        // The boot option takes milliseconds, while T0 is in seconds.
        o.startUnixMs = T0 * 1000;
        o.saveFixture = fixture;
        auto game = shoptest::BootShop(dir.path(), o);
        EXPECT_TRUE(Collections().GetCollectionLevels().empty());
        EXPECT_EQ(Collections().GetItem("pearl"), nullptr);
        EXPECT_EQ(Collections().currentPromotion().index, 0) << "started by the map";
        const CollectionData saved = SavedCollections(dir.path());
        EXPECT_TRUE(saved.collections.empty());
        // Asserted before the dereference below. The record exists because of the promotion, even
        // with no collection in it.
        ASSERT_TRUE(saved.promotion.has_value());
        EXPECT_EQ(saved.promotion->index, 0);
        game.reset();
        startup_test::ResetStatics();
    }
}

TEST(CollectionGrants, APurchasesCollectionItemsAreGrantedOnceAndAnUnknownItemWaits) {
    using offertest::BootOffers;
    using offertest::Json;
    using offertest::Offer;
    using offertest::Reward;
    testsupport::TempDir dir;
    // Both offers are open at T0, from a minute before to a day after. The first mixes a
    // collection item with coins; the second holds an item that belongs to no collection.
    const Json offers = Json::array(
        {Offer("album_bundle", 0, T0 - 60, T0 + 86400, "offer_lucy_bundle",
               Json::array({Reward(2, "pocket_watch", 2), Reward(0, "MAIN_CURRENCY", 100)})),
         Offer("odd_bundle", 0, T0 - 60, T0 + 86400, "offer_henry_pack",
               Json::array({Reward(2, "no_such_item", 1)}))});
    auto game = BootOffers(dir.path(), offers);
    const std::filesystem::path data = dir.path() / "data";
    shoptest::StandIn(*game).DeliverUnfinished("offer_lucy_bundle", "t_album");
    // The frames give the game time to handle the delivery before the counts are read.
    game->StepFrames(3);
    EXPECT_EQ(Collections().GetItemCollect("pocket_watch"), 2);
    // Two watches exceed the base need of 1, yet a grant does not raise the level; that takes a
    // claim.
    EXPECT_EQ(Collections().GetLevel("collection_clocks"), 1);
    // The same purchase delivered again grants nothing more.
    shoptest::StandIn(*game).DeliverUnfinished("offer_lucy_bundle", "t_album");
    game->StepFrames(3);
    // Still 2 and not 4, as the delivery came with the same id, t_album.
    EXPECT_EQ(Collections().GetItemCollect("pocket_watch"), 2);

    // An item the map does not have: nothing granted, the purchase waits.
    shoptest::StandIn(*game).DeliverUnfinished("offer_henry_pack", "t_odd");
    game->StepFrames(3);
    EXPECT_EQ(Collections().GetItem("no_such_item"), nullptr);
    const SaveData saved = shoptest::SavedGame(data);
    // The id t_odd is missing from the saved grants, which is how the second purchase shows as not
    // yet granted.
    EXPECT_EQ(shoptest::SavedGrants(saved), (std::vector<std::string>{"t_album"}));
    bool found = false;
    for (const CollectionElement& e : saved.collectionData->collections) {
        for (const CollectionItem& item : e.collectionItem) {
            // Collection, item and units must match in one entry; a watch saved under another
            // collection would not count.
            found = found || (e.collectionId == "collection_clocks" && item.id == "pocket_watch" &&
                              item.value == 2);
        }
    }
    EXPECT_TRUE(found) << "the grant is saved with the purchase";
}

TEST(CollectionContainerPanel, ShowsBaseNeedsTheFirstRewardAndClaimsOnlyAFullCollection) {
    testsupport::TempDir dir;
    auto game = BootAt(dir.path());
    engine::GameObject* root = CollectionContainer::BuildTemplate(nullptr);
    auto* panel = root->GetComponent<CollectionContainer>();
    const Collection clocks = Map().collections[0];
    Collections().SetItemValue(clocks.id, "pocket_watch", 1);

    // The panel draws the list passed in. One held and one missing item are enough to see both
    // looks of a slot, and too few to offer the reward.
    panel->Create(clocks, {{"pocket_watch", 1, {}}, {"compass", 0, {}}});
    EXPECT_EQ(panel->title->text(), "Clocks and Compasses");
    EXPECT_EQ(panel->rewardButtonText->text(), "Get reward");
    EXPECT_EQ(panel->rewardSlot->text->text(), "+300 Coins");
    CollectionSlot* held = panel->slots[0].Get();
    CollectionSlot* missing = panel->slots[1].Get();
    EXPECT_EQ(held->count->text(), "1/1");
    EXPECT_FLOAT_EQ(held->image->color().a, 1.0f);
    EXPECT_EQ(held->image->tint(), engine::Color::White());
    EXPECT_FALSE(held->buyButton->activeSelf());
    EXPECT_EQ(missing->count->text(), "0/1");
    EXPECT_FLOAT_EQ(missing->image->color().a, CollectionSlot::MISSING_ALPHA);
    EXPECT_EQ(missing->image->tint(), CollectionSlot::MISSING_TINT);
    EXPECT_TRUE(missing->buyButton->activeSelf());
    EXPECT_EQ(missing->price->text(), "5");
    EXPECT_FALSE(panel->rewardButton->activeSelf()) << "not every item is there";

    // One unit of each item meets the base needs in the panel's list, although the manager itself
    // holds just the watch. The button therefore follows the list.
    std::vector<CollectionItem> all;
    for (const CollectionRequirement& item : clocks.items) {
        all.push_back({item.id, 1, {}});
    }
    panel->Create(clocks, all);
    ASSERT_TRUE(panel->rewardButton->activeSelf());
    const int32_t coins = Player().GetResource(R::MAIN_CURRENCY);
    panel->GetReward();
    EXPECT_EQ(Player().GetResource(R::MAIN_CURRENCY), coins + 300);
    EXPECT_FALSE(panel->rewardButton->activeSelf());
    // The slot fetched before the second Create is still the one on show, and the claim has
    // refreshed it from 1/1 to 0/1 without another Create.
    EXPECT_EQ(held->count->text(), "0/1");
    EXPECT_EQ(Collections().GetItemCollect("pocket_watch"), 0);
    engine::Destroy(root);
    game->StepFrames(1);
}

}  // namespace
}  // namespace game

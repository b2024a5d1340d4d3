#include "engine/io/AtomicFile.h"
#include "game/save/SaveJson.h"
#include "tests/game/shop/ShopBoot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace game {
namespace {

using namespace shoptest;
using Json = nlohmann::ordered_json;

Json Fixture(const std::string& name) {
    return Json::parse(
        startup_test::ReadAll(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "save" / name));
}

// Saves made before granted transactions were kept read and write back as
// they were, in both the file's form and its JSON copy.
TEST(ShopSaveRecord, OlderSavesReadAndWriteBackByteForByte) {
    int checked = 0;
    int complete = 0;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "save")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".json" || name.rfind("deep_nested", 0) == 0) {
            continue;
        }
        SaveData data;
        std::string error;
        ASSERT_TRUE(SaveFile::FromJsonText(startup_test::ReadAll(entry.path()), data, error))
            << name << ": " << error;
        const engine::Bytes file = SaveFile::Encode(data);
        SaveFile::ReadResult back = SaveFile::Decode(file);
        ASSERT_TRUE(back.Ok()) << name << ": " << back.message;
        EXPECT_EQ(SaveFile::Encode(back.data), file) << name;
        const Json written = Json::parse(SaveFile::ToJsonText(back.data));
        EXPECT_EQ(SaveFile::ToJsonText(back.data), SaveFile::ToJsonText(data)) << name;
        if (written["shopData"].is_object()) {
            EXPECT_FALSE(written["shopData"].contains("grantedTransactions")) << name;
        }
        // A complete shop record, as the earlier version wrote it, comes out exactly
        // as it went in.
        const Json original = Fixture(name);
        const Json& shop = original.value("shopData", Json());
        if (shop.is_object() && shop.contains("infinityEnergyData") &&
            shop.contains("specialPromotionSaveData")) {
            EXPECT_EQ(written["shopData"], shop) << name;
            ++complete;
        }
        ++checked;
    }
    EXPECT_GE(checked, 10);
    EXPECT_GE(complete, 1);
}

TEST(ShopSaveRecord, GrantedTransactionsRoundTripAndBothWritersAgree) {
    for (const std::vector<std::string>& grants :
         {std::vector<std::string>{}, std::vector<std::string>{"t1", "t2"}}) {
        SaveData data;
        std::string error;
        ASSERT_TRUE(SaveFile::FromJsonText(
            startup_test::ReadAll(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "save" /
                                  "shop_record.json"),
            data, error))
            << error;
        data.shopData->grantedTransactions = grants;
        const engine::Bytes file = SaveFile::Encode(data);
        // The record's writer and the JSON form's give the same bytes.
        EXPECT_EQ(file, SaveFile::Seal(SaveJson::Json::to_cbor(SaveJson::ToJson(data))));
        SaveFile::ReadResult back = SaveFile::Decode(file);
        ASSERT_TRUE(back.Ok()) << back.message;
        EXPECT_EQ(back.data.shopData->grantedTransactions, grants);
        const Json written = Json::parse(SaveFile::ToJsonText(back.data));
        EXPECT_EQ(written["shopData"].contains("grantedTransactions"), !grants.empty());
    }
}

TEST(ShopSaveRecord, TheGameKeepsTheShopRecordAndAddsGrantsOnlyOnceThereAreSome) {
    for (const std::string fixture : {"shop_record.json", "mordor_future_fields.json"}) {
        testsupport::TempDir dir;
        const auto data = dir.path() / "data";
        BootOptions o;
        o.saveFixture = fixture;
        auto game = BootShop(data, o);
        // The record as read, every field with its value or its start value.
        SaveData read;
        std::string error;
        ASSERT_TRUE(SaveFile::FromJsonText(Fixture(fixture).dump(), read, error)) << error;
        Json expected = Json::parse(SaveFile::ToJsonText(read))["shopData"];
        // A loaded record's legacy list is cleared.
        expected["promotions"] = nullptr;
        ASSERT_TRUE(GameManager::PlayerManager->SaveData()) << fixture;
        Json saved = Json::parse(SaveFile::ToJsonText(SavedGame(data)))["shopData"];
        // The promotions' part follows their own rules at start-up (a new showing
        // may be counted in it); their tests cover it.
        expected["specialPromotionSaveData"] = saved["specialPromotionSaveData"];
        EXPECT_EQ(saved, expected) << fixture;
        EXPECT_EQ(ShopService().SaveData().pernamentEnergy,
                  expected["pernamentEnergy"].get<bool>());

        // A failed write says so, and the file keeps the last good save.
        engine::AtomicFile::InjectFailure(engine::AtomicFile::Step::Write);
        EXPECT_FALSE(GameManager::PlayerManager->SaveData());
        engine::AtomicFile::InjectFailure(engine::AtomicFile::Step::None);

        StandIn(*game).DeliverUnfinished("coins_small", "first_grant");
        game->StepFrames(3);
        saved = Json::parse(SaveFile::ToJsonText(SavedGame(data)))["shopData"];
        EXPECT_EQ(saved["grantedTransactions"], Json::array({"first_grant"})) << fixture;
        saved.erase("grantedTransactions");
        EXPECT_EQ(saved, expected) << fixture;
    }
}

}  // namespace
}  // namespace game

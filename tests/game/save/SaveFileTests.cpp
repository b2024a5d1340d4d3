#include "tests/game/save/SaveTestWorld.h"

#include "engine/io/AtomicFile.h"
#include "engine/io/RecordFile.h"
#include "game/save/DumpSave.h"
#include "game/save/PlayerGamePrefs.h"
#include "game/save/SaveCbor.h"
#include "game/save/SaveJson.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <climits>
#include <limits>
#include <random>
#include <sstream>

namespace game {
namespace {

// Every part and every list filled, with values away from the defaults.
SaveData FullSave() {
    SaveData d;
    PlayerInfo info;
    info.playerId = "dev-1";
    info.playerLevel = 7;
    info.energySaveTime = "01.02.2026 03:04:05";
    info.rewardVideoTime = RewardVideoTime{"a", "b", {}};
    info.rewardSpecialBookShopSlotVideoTime = RewardSpecialBookShopSlotVideoTime{"c", "d", {}};
    info.mainCurrencyRewardAdShopSlotData = RewardAdShopSlotData{"e", "f", {}};
    info.specialCurrencyRewardAdShopSlotData = RewardAdShopSlotData{"g", "h", {}};
    info.wheelOfFortuneAdShopSlotData = RewardAdShopSlotData{"i", "j", {}};
    info.patch = 4;
    info.facebookId = "fb";
    info.noAds = true;
    info.isTutorialCompleted = true;
    info.nextStarsRating = 2147483647;
    info.newsletterInfo = NewsletterInfo{"a@b.c", true, {}};
    info.lastStartGameTimestamp = 1767225600123LL;
    d.playerInfo = info;
    SectorData s;
    s.sectorId = "sector_46";
    s.locationData = {{"lucys_trunk", 500, 900, true, {}}, {"x", -1, 0, false, {}}};
    s.upgradeLevel = 3;
    s.startUpgradeTime = "s";
    s.endUpgradeTime = "e";
    s.speedUpUpgradeCounter = 2;
    s.buildingUpgrade = BuildingUpgrade{1, "bs", "be", BuildingUpgradeState::RENOVATE, {}};
    s.lastPlayedLocationId = "lucys_trunk";
    d.mapData = MapDataList{{{"orvo", {s}, {}}}, {}};
    d.hintsData = {{0, 0, 3, {}}, {1, 0, 1, {}}, {2, 0, 9, {}}};
    d.inventoryData = {{"orvo", "sector_46", "lucys_trunk", {"key", "coin"}, {}}};
    d.resourceData = {{5, -20, {}}, {2, 123456, {}}};
    d.questData = QuestData{{"q0"}, {{"orvo", "q1", {1, 2}, {3}, {}}}, {}};
    d.newQuestData = NewQuestData{{{"orvo", "q2", {}}}, {{"orvo", "q3", 4, {}}}, {}};
    d.collectionData = CollectionData{{{"orvo", "c1", 2, {{"i1", 3, {}}}, {}}},
                                      PromotionForCollectionSaveData{"c1", 1, 99, {}},
                                      {}};
    d.dialogData = DialogData{{"d1", "d1"}, {}};
    d.watchedCutscenes = WatchedCutscenes{{"cut_1"}, {}};
    d.LootBoxElementData =
        LootBoxElementData{{{LootBoxType::SPECIAL_BOX, 2, {}}}, {{"lucys_trunk", 5, {}}}, {}};
    d.shopData = ShopData{true,
                          std::nullopt,
                          InfinityEnergyData{10, 20, {}},
                          SpecialPromotionSaveData{"sp", 1, 2, 3, {}},
                          {},
                          {}};
    d.flyingObjectData = FlyingObjectContainerData{
        {{"balloon", "t1", "", 2, "t2", true, {}}}, {{"pid", "balloon", "t3", {}}}, "balloon", {}};
    d.gameEventsData = GameEventsData{{"ev1"}, {}};
    d.effectsData = EffectsData{{{"fx", 1, 2, 3, {}}}, {"fx0"}, {}};
    d.specialOffersData = SpecialOffersData{{{"so", 2, {}}}, {"so0"}, {}};
    d.mapDecorationData = MapDecorationSaveData{{"statue_1"}, {}};
    d.achievementsData = AchievementsData{{{"a1", 4, true, {}}}, {}};
    d.dailyData = DailyData{12, true, 1767225600, "std", {{3, "c1", "i1", {}}}, {}};
    d.videoSaveData = VideoSaveData{{"v1"}, {}};
    d.librarySaveData = LibrarySaveData{{{"person", {{"ch", "p1", true, true, {}}}, {}}}, {}};
    d.safeSaveData =
        SafeSaveData{"safe_1", 100, 50, {{Config::Resources::MAIN_CURRENCY, 40, {}}}, {}};
    d.returnToGameGiftSaveData = ReturnToGameGiftSaveData{"gift_2", {}};
    d.challengeSaveData = ChallengeSaveData{{{"ch", "ev", 77, {{"loc", 300, {}}}, 2, {}}}, {}};
    d.extra = RawJson{R"({"future":{"x":[1,2]}})"};
    return d;
}

TEST(SaveFile, FullRecordRoundTripsInBothForms) {
    SaveData full = FullSave();
    SaveFile::ReadResult binary = SaveFile::Decode(SaveFile::Encode(full));
    ASSERT_TRUE(binary.Ok()) << binary.message;
    EXPECT_EQ(binary.data, full);

    SaveData fromJson;
    std::string error;
    ASSERT_TRUE(SaveFile::FromJsonText(SaveFile::ToJsonText(full), fromJson, error)) << error;
    EXPECT_EQ(fromJson, full);
    EXPECT_EQ(SaveFile::ToJsonText(fromJson), SaveFile::ToJsonText(full));
}

// What the files held before the encoder wrote straight from the fields: the
// JSON form through the JSON library's CBOR writer.
template <typename T>
engine::Bytes ThroughJson(const T& record) {
    return SaveJson::Json::to_cbor(SaveJson::ToJson(record));
}

engine::Bytes FixtureBytes(const std::string& name) {
    engine::ReadResult r = engine::FileUtil::ReadBytes(
        std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "save" / "binary" / name);
    EXPECT_TRUE(r.ok) << name;
    return r.bytes;
}

// Files written by earlier versions read and write back to the same bytes, so a
// save that changes nothing changes nothing on disk, fields this version does
// not know included.
TEST(SaveFile, FilesOfEarlierVersionsSaveByteForByte) {
    for (const char* name : {"full_record.dat", "mordor_future_fields.dat",
                             "old_save_sample_content.dat", "patch0_all_migrations.dat",
                             "patch2_level6_tutorial_open.dat", "patch4_tutorial_open.dat"}) {
        SCOPED_TRACE(name);
        engine::Bytes file = FixtureBytes(name);
        SaveFile::ReadResult r = SaveFile::Decode(file);
        ASSERT_TRUE(r.Ok()) << r.message;
        EXPECT_EQ(SaveFile::Encode(r.data), file);
    }
    const auto magic = engine::RecordFile::MakeMagic(PlayerGamePrefs::MAGIC);
    for (const char* name : {"settings_default.dat", "settings_custom.dat"}) {
        SCOPED_TRACE(name);
        engine::Bytes file = FixtureBytes(name);
        engine::RecordFile::ReadResult raw = engine::RecordFile::Decode(magic, file);
        ASSERT_TRUE(raw.Ok()) << raw.message;
        PlayerGamePrefsData settings;
        SaveJson::FromJson(SaveJson::FromCbor(raw.payload), settings);
        EXPECT_EQ(engine::RecordFile::Encode(magic, 1, SaveCbor::Encode(settings)), file);
    }
    EXPECT_EQ(FixtureBytes("full_record.dat"), SaveFile::Encode(FullSave()));
}

// Every head size, sign, float form and kind of unknown key, against the JSON form.
TEST(SaveFile, StraightEncoderWritesWhatTheJsonFormWrites) {
    SaveData numbers = FullSave();
    for (int64_t v :
         {0LL, 1LL, 23LL, 24LL, 255LL, 256LL, 65535LL, 65536LL, 4294967295LL, 4294967296LL, -1LL,
          -24LL, -25LL, -256LL, -257LL, -65536LL, -65537LL, -4294967296LL, -4294967297LL}) {
        numbers.resourceData.push_back(
            {static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)), 0, {}});
        numbers.effectsData->activeEffects.push_back({"fx", v, INT64_MAX, INT64_MIN, {}});
    }
    numbers.resourceData.push_back({INT32_MIN, INT32_MAX, {}});
    for (size_t n : {0, 23, 24, 255, 256, 65535, 65536}) {
        numbers.dialogData->dialogs.push_back(std::string(n, 'x'));
        numbers.watchedCutscenes->ids.push_back("\xC3\xA4pfel \xFF not UTF-8");
    }
    numbers.videoSaveData->Data.assign(256, "v");
    numbers.gameEventsData->initedGameEventsIds.assign(24, "e");

    SaveData extras = FullSave();
    extras.playerInfo->extra =
        RawJson{R"({"vipTier":3,"patch":99,"nested":{"a":[1,-2,3.5,null]}})"};
    extras.mapData->extra = RawJson{"[1,2]"};
    extras.shopData->extra = RawJson{"not json"};
    extras.mapData->mapDataList[0].sectorData[0].locationData[0].extra =
        RawJson{R"({"replays":4,"big":18446744073709551615,"neg":-9223372036854775808})"};

    for (const SaveData* d : {&numbers, &extras}) {
        EXPECT_EQ(SaveCbor::Encode(*d), ThroughJson(*d));
    }

    for (float v :
         {0.5f, 0.1f, -0.0f, 1e-45f, 3.4e38f, std::numeric_limits<float>::quiet_NaN(),
          std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
        PlayerGamePrefsData settings;
        settings.MusicVolume = v;
        settings.SfxVolume = -v;
        settings.NotificationsData.reset();
        settings.extra = RawJson{R"({"gain":0.30000000000000004,"MusicVolume":1})"};
        EXPECT_EQ(SaveCbor::Encode(settings), ThroughJson(settings)) << v;
    }
}

TEST(SaveFile, JsonCopyKeepsFieldOrderAndNumbersForEnums) {
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(SaveFile::ToJsonText(FullSave()));
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) {
        keys.push_back(it.key());
    }
    ASSERT_EQ(keys.size(), 26u);
    EXPECT_EQ(keys.front(), "playerInfo");
    EXPECT_EQ(keys[11], "LootBoxElementData");
    EXPECT_EQ(keys[24], "challengeSaveData");
    EXPECT_EQ(keys[25], "future");
    EXPECT_TRUE(j["questData"].is_object());
    EXPECT_TRUE(j["shopData"]["promotions"].is_null());
    EXPECT_EQ(j["mapData"]["mapDataList"][0]["sectorData"][0]["buildingUpgrade"]["state"], 4);
    EXPECT_EQ(j["LootBoxElementData"]["LootBoxItems"][0]["type"], 1);
    EXPECT_EQ(j["playerInfo"].begin().key(), "playerId");
}

TEST(SaveFile, WrongTypesKeepDefaultsAndNoneStaysNone) {
    SaveData d;
    std::string error;
    ASSERT_TRUE(SaveFile::FromJsonText(
        R"({"playerInfo":{"playerLevel":"high","patch":2.5,"noAds":1,"facebookId":7},
            "resourceData":{"type":1},"dailyData":null,"mapData":[1],
            "hintsData":[{"type":9999999999,"count":3}]})",
        d, error));
    ASSERT_TRUE(d.playerInfo);
    EXPECT_EQ(d.playerInfo->playerLevel, 0);
    EXPECT_EQ(d.playerInfo->patch, 0);
    EXPECT_FALSE(d.playerInfo->noAds);
    EXPECT_EQ(d.playerInfo->facebookId, "");
    EXPECT_TRUE(d.resourceData.empty());
    EXPECT_FALSE(d.dailyData);
    EXPECT_FALSE(d.mapData);
    ASSERT_EQ(d.hintsData.size(), 1u);
    EXPECT_EQ(d.hintsData[0].type, 0);
    EXPECT_EQ(d.hintsData[0].count, 3);
    EXPECT_FALSE(SaveFile::FromJsonText("null", d, error));
    EXPECT_FALSE(SaveFile::FromJsonText("{oops", d, error));
}

TEST(SaveFile, DumpSaveTellsMissingCorruptAndPrintsTheCopy) {
    testsupport::TempDir dir;
    std::ostringstream out, err;
    EXPECT_EQ(DumpSave(dir.path().string(), out, err), 1);
    EXPECT_EQ(err.str(), "no save\n");

    std::filesystem::path save = dir.path() / "Lanternhall4_Save.dat";
    engine::Bytes bytes = SaveFile::Encode(FullSave());
    bytes[bytes.size() / 2] ^= 0x40;
    ASSERT_TRUE(engine::AtomicFile::Write(save, engine::ByteView(bytes)));
    err.str("");
    EXPECT_EQ(DumpSave(dir.path().string(), out, err), 1);
    EXPECT_EQ(err.str().rfind("save is corrupt: ", 0), 0u) << err.str();
    EXPECT_GT(err.str().size(), std::string("save is corrupt: \n").size());

    savetest::WriteSave(save, FullSave());
    err.str("");
    EXPECT_EQ(DumpSave(dir.path().string(), out, err), 0);
    EXPECT_EQ(out.str(), SaveFile::ToJsonText(FullSave()) + "\n");
}

TEST(SaveFile, FormatVersionsBelowOneAreDamage) {
    const engine::Bytes good = SaveFile::Encode(FullSave());
    const engine::RecordFile::Magic magic = engine::RecordFile::MakeMagic(SaveFile::MAGIC);
    const engine::Bytes payload(good.begin() + engine::RecordFile::kHeaderSize, good.end());
    struct Case {
        std::uint32_t version;
        bool ok;
    };
    // -1 and INT32_MIN as the header stores them.
    for (Case c : {Case{0u, false}, Case{0xFFFFFFFFu, false}, Case{0x80000000u, false},
                   Case{SaveFile::FORMAT_VERSION, true}}) {
        SCOPED_TRACE(c.version);
        SaveFile::ReadResult r =
            SaveFile::Decode(engine::RecordFile::Encode(magic, c.version, payload));
        EXPECT_EQ(r.Ok(), c.ok) << r.message;
        if (!c.ok) {
            EXPECT_EQ(r.status, SaveFile::Status::Corrupt);
        }
    }
}

TEST(SaveFile, RandomDamageIsReportedNeverCrashes) {
    const engine::Bytes good = SaveFile::Encode(FullSave());
    const engine::RecordFile::Magic magic = engine::RecordFile::MakeMagic(SaveFile::MAGIC);
    const engine::Bytes payload(good.begin() + engine::RecordFile::kHeaderSize, good.end());
    // A fixed number of damaged files: a slow machine tries as many as a fast one.
    std::mt19937 rng(20260101);
    int oks = 0;
    for (int i = 0; i < 4000; ++i) {
        // Half the time the damage sits behind a valid header and checksum, so the
        // record reader itself has to cope with it.
        engine::Bytes body = (i % 2 == 0) ? good : payload;
        int flips = 1 + static_cast<int>(rng() % 8);
        for (int f = 0; f < flips && !body.empty(); ++f) {
            size_t at = rng() % body.size();
            switch (rng() % 3) {
                case 0:
                    body[at] = static_cast<uint8_t>(rng());
                    break;
                case 1:
                    body.erase(body.begin() + static_cast<long>(at), body.end());
                    break;
                default:
                    body.insert(body.begin() + static_cast<long>(at), static_cast<uint8_t>(rng()));
                    break;
            }
        }
        engine::Bytes file = (i % 2 == 0) ? body : engine::RecordFile::Encode(magic, 1, body);
        SaveFile::ReadResult r = SaveFile::Decode(file);
        if (r.Ok()) {
            ++oks;
            // Whatever was read can be written again.
            EXPECT_TRUE(SaveFile::Decode(SaveFile::Encode(r.data)).Ok());
        } else {
            EXPECT_EQ(r.status, SaveFile::Status::Corrupt);
            EXPECT_FALSE(r.message.empty());
        }
    }
    EXPECT_GE(oks, 0);
}

}  // namespace
}  // namespace game

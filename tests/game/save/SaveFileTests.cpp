/*
 * Checks that the save format neither loses nor misreads anything, in the binary form, the JSON
 * copy and the streamed write. FullSave supplies a record filled by hand and EveryRecordFilled one
 * filled by Fill. The direct encoder and reader are each held against a slower route through a
 * JSON tree: ThroughJson for writing, ThroughTree for reading, with ExpectReadAsTheTreeRead
 * comparing both readers on the same payload. The stream tests write real files in a temporary
 * directory and make chosen steps fail. The last tests feed damaged bytes made from fixed seeds.
 */
#include "tests/game/save/SaveTestWorld.h"

#include "engine/io/AtomicFile.h"
#include "engine/io/JsonReader.h"
#include "engine/io/RecordFile.h"
#include "game/save/DumpSave.h"
#include "game/save/PlayerGamePrefs.h"
#include "game/save/SaveCbor.h"
#include "game/save/SaveJson.h"
#include "game/save/SaveStream.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string_view>
#include <type_traits>

namespace game {
namespace {

// Every part and every list filled, with values away from the defaults.
SaveData FullSave() {
    // Records are filled by position, so the values must follow the order of the members; the {}
    // that closes a record stands for its extra, the text of unknown keys. The result is also
    // compared with the stored full_record.dat, so a value changed here no longer matches that
    // file.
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
    // The largest value a 32-bit integer holds.
    info.nextStarsRating = 2147483647;
    info.newsletterInfo = NewsletterInfo{"a@b.c", true, {}};
    // Too large for 32 bits, so a reader or writer that narrowed it would be caught.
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
    // Nested three deep, map, sector and location, so lists inside lists are covered too.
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
    // The second member is left without a value, and the JSON copy must show it as null and not
    // leave it out.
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
    // An extra holds the text of an object whose keys are written beside the record's own. Here
    // future becomes the last key of the top record.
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
    // ASSERT cannot be used in a function that returns a value, so a missing fixture is recorded
    // here and the caller goes on with whatever bytes there are.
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
        // Equal bytes ask more than equal values: the order of keys, the size of each number and
        // the unknown keys must all come back as they were.
        EXPECT_EQ(SaveFile::Encode(r.data), file);
    }
    // The settings have their own magic and are opened as a plain record file, then read through
    // the JSON tree and written by the direct encoder with format version 1.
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
    // Ties FullSave to a stored file, so the encoder cannot change its output unnoticed even if
    // the reader changes along with it.
    EXPECT_EQ(FixtureBytes("full_record.dat"), SaveFile::Encode(FullSave()));
}

// Every head size, sign, float form and kind of unknown key, against the JSON form.
TEST(SaveFile, StraightEncoderWritesWhatTheJsonFormWrites) {
    SaveData numbers = FullSave();
    // The values sit on both sides of each point where a CBOR number needs a longer head: up to 23
    // it fits in the first byte, up to 255 it takes one more, then two, four and eight. A negative
    // v is stored as -1 - v, so -24 still fits in the first byte and -25 does not.
    for (int64_t v :
         {0LL, 1LL, 23LL, 24LL, 255LL, 256LL, 65535LL, 65536LL, 4294967295LL, 4294967296LL, -1LL,
          -24LL, -25LL, -256LL, -257LL, -65536LL, -65537LL, -4294967296LL, -4294967297LL}) {
        // This field has 32 bits, so 4294967296 goes in as 2147483647; the effect below takes the
        // value unclamped in its 64-bit field.
        numbers.resourceData.push_back(
            {static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)), 0, {}});
        numbers.effectsData->activeEffects.push_back({"fx", v, INT64_MAX, INT64_MIN, {}});
    }
    numbers.resourceData.push_back({INT32_MIN, INT32_MAX, {}});
    // Text lengths have the same head sizes as numbers, so the lengths cross the same limits.
    for (size_t n : {0, 23, 24, 255, 256, 65535, 65536}) {
        numbers.dialogData->dialogs.push_back(std::string(n, 'x'));
        // The last byte before the space is not valid UTF-8, and both encoders must treat it
        // alike. The hex escape \xA4 ends only because p is not a hex digit; a letter from a to f
        // there would become part of it.
        numbers.watchedCutscenes->ids.push_back("\xC3\xA4pfel \xFF not UTF-8");
    }
    // 256 and 24 entries move the heads of lists past the first byte as well.
    numbers.videoSaveData->Data.assign(256, "v");
    numbers.gameEventsData->initedGameEventsIds.assign(24, "e");

    SaveData extras = FullSave();
    // patch is also a field of this record, so both encoders must settle the clash between the
    // extra and the field in the same way.
    extras.playerInfo->extra =
        RawJson{R"({"vipTier":3,"patch":99,"nested":{"a":[1,-2,3.5,null]}})"};
    // An extra that is valid JSON but not an object has no keys to add, and the text given to the
    // shop below is not JSON at all. Neither may make the two encoders differ.
    extras.mapData->extra = RawJson{"[1,2]"};
    extras.shopData->extra = RawJson{"not json"};
    // The largest unsigned and the smallest signed 64-bit numbers, which a detour through a double
    // or the wrong signedness would change.
    extras.mapData->mapDataList[0].sectorData[0].locationData[0].extra =
        RawJson{R"({"replays":4,"big":18446744073709551615,"neg":-9223372036854775808})"};

    for (const SaveData* d : {&numbers, &extras}) {
        EXPECT_EQ(SaveCbor::Encode(*d), ThroughJson(*d));
    }

    // 0.5f is exact in binary and 0.1f is not; 1e-45f is the smallest float above zero and 3.4e38f
    // lies near the largest. Encoded bytes are compared, not values, since NaN is not equal to
    // itself and -0.0f equals 0.0f.
    for (float v :
         {0.5f, 0.1f, -0.0f, 1e-45f, 3.4e38f, std::numeric_limits<float>::quiet_NaN(),
          std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
        PlayerGamePrefsData settings;
        settings.MusicVolume = v;
        settings.SfxVolume = -v;
        // With no value set, the encoder has to write the part as absent in the same way as the
        // JSON form.
        settings.NotificationsData.reset();
        // gain needs a double to keep its digits, while MusicVolume repeats a key the record
        // itself writes.
        settings.extra = RawJson{R"({"gain":0.30000000000000004,"MusicVolume":1})"};
        EXPECT_EQ(SaveCbor::Encode(settings), ThroughJson(settings)) << v;
    }
}

// The save streamed to disk in chunks, whatever their size (one byte, within the
// header, a text longer than a chunk, the whole record in one), is the file the
// whole-record encoder makes.
TEST(SaveFile, TheStreamedSaveIsTheEncodedFileInChunksOfAnySize) {
    testsupport::TempDir dir;
    const auto path = dir.path() / "GameSave.dat";
    const auto temp = dir.path() / "TempSave.dat";
    const SaveData full = FullSave();
    SaveData longText = FullSave();
    // 5000 bytes are longer than the chunks of up to 1000, so a single text has to be split over
    // several writes.
    longText.playerInfo->playerId = std::string(5000, 'p');
    // The two addresses differ in type, one to a const record and one not; without the cast the
    // element type of the list could not be deduced.
    for (const SaveData* data : {static_cast<const SaveData*>(&longText), &full}) {
        const engine::Bytes expected = SaveFile::Encode(*data);
        // The sizes include one byte less than the whole file and exactly the whole file, where an
        // error of one in filling or flushing the buffer would show.
        for (size_t chunk : {size_t{1}, size_t{7}, size_t{16}, size_t{17}, size_t{1000},
                             expected.size() - 1, expected.size(), SaveStream::kChunk}) {
            SCOPED_TRACE(chunk);
            engine::Bytes reused;
            {
                SaveStream stream(path, temp, {}, chunk);
                ASSERT_TRUE(stream.Open());
                SaveCbor::Append(stream.Out(), *data);
                ASSERT_TRUE(stream.Commit());
                // The size reported by the stream has to cover the whole file, header included.
                EXPECT_EQ(stream.Size(), expected.size());
                // Taken only after Commit, when the stream has no more bytes to put into the
                // buffer.
                reused = stream.TakeBuffer();
            }
            EXPECT_EQ(engine::FileUtil::ReadBytes(path).bytes, expected);
            // Commit leaves the new file under its final name and nothing under the temporary one.
            EXPECT_FALSE(engine::FileUtil::Exists(temp));
            // A buffer lent by an earlier stream writes the same.
            SaveStream again(path, temp, std::move(reused), chunk);
            // This stream replaces an existing file, while in the very first pass the one above
            // wrote where there was none.
            ASSERT_TRUE(again.Open());
            SaveCbor::Append(again.Out(), *data);
            ASSERT_TRUE(again.Commit());
            EXPECT_EQ(engine::FileUtil::ReadBytes(path).bytes, expected);
        }
    }
}

// A failure at any write of the chunks or of the header written last, at the
// sync or at the rename, or a stream dropped unfinished, leaves the old save
// byte for byte and no temporary file; a full disk says so.
TEST(SaveFile, AStreamedSaveFailingAnywhereKeepsTheOldSave) {
    using engine::AtomicFile;
    testsupport::TempDir dir;
    const auto path = dir.path() / "GameSave.dat";
    const auto temp = dir.path() / "TempSave.dat";
    const engine::Bytes old = SaveFile::Encode(SaveData{});
    ASSERT_TRUE(SaveFile::Write(path, temp, old));
    const SaveData data = FullSave();
    // Small on purpose of the loop below: the save then takes several writes, and each can be made
    // to fail.
    constexpr size_t kChunk = 200;
    // The stream lives inside the lambda, so it is already destroyed when the caller looks at the
    // files, and its own clean-up is part of what is tested. Append gives no result here; a write
    // that fails while it runs has to be reported by Commit.
    auto save = [&] {
        SaveStream stream(path, temp, {}, kChunk);
        engine::IoResult r = stream.Open();
        if (r) {
            SaveCbor::Append(stream.Out(), data);
            r = stream.Commit();
        }
        return r;
    };
    auto oldKept = [&] {
        // The old save must be equal in its bytes, not just readable.
        EXPECT_EQ(engine::FileUtil::ReadBytes(path).bytes, old);
        EXPECT_FALSE(engine::FileUtil::Exists(temp));
    };

    for (auto step : {AtomicFile::Step::Create, AtomicFile::Step::Sync, AtomicFile::Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        AtomicFile::InjectFailure(step);
        EXPECT_FALSE(save().ok);
        // The injected failure is cleared before the files are checked, so it cannot reach a later
        // step.
        AtomicFile::InjectFailure(AtomicFile::Step::None);
        oldKept();
    }
    // Every write in turn, the chunks first and the header last.
    const size_t chunks = (SaveFile::Encode(data).size() + kChunk - 1) / kChunk;
    size_t failures = 0;
    // passes is the number of writes let through before one fails: 0 fails the first, 1 the
    // second. The loop has no count of its own and ends when passes exceeds the writes a save
    // makes, because the save then succeeds.
    for (int passes = 0;; ++passes) {
        SCOPED_TRACE(passes);
        AtomicFile::InjectFailure(AtomicFile::Step::Write, ENOSPC, passes);
        engine::IoResult r = save();
        AtomicFile::InjectFailure(AtomicFile::Step::None);
        if (r) {
            break;
        }
        ++failures;
        // The error must carry the system's own text for a full disk, so the cause is not lost on
        // the way up.
        EXPECT_NE(r.error.find(std::strerror(ENOSPC)), std::string::npos) << r.error;
        oldKept();
        // Stops the loop if the save fails however many writes are let through.
        ASSERT_LT(failures, 4 * chunks + 10) << "a failure that never ends";
    }
    EXPECT_GE(failures, chunks + 1) << "each chunk and the header";
    // The pass that ended the loop was a complete save, so the new record is now in place.
    EXPECT_EQ(engine::FileUtil::ReadBytes(path).bytes, SaveFile::Encode(data));

    // Dropped before Commit (an exception in the encoder).
    ASSERT_TRUE(SaveFile::Write(path, temp, old));
    {
        // The temporary file exists while the stream is open. Leaving this scope without Commit
        // destroys the stream, which has to remove that file and leave the old save alone.
        SaveStream stream(path, temp, {}, kChunk);
        ASSERT_TRUE(stream.Open());
        SaveCbor::Append(stream.Out(), data);
        EXPECT_TRUE(engine::FileUtil::Exists(temp));
    }
    oldKept();
}

TEST(SaveFile, JsonCopyKeepsFieldOrderAndNumbersForEnums) {
    // ordered_json keeps the keys as they stand in the text; the library's default json sorts them
    // and would hide a wrong order.
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(SaveFile::ToJsonText(FullSave()));
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) {
        keys.push_back(it.key());
    }
    // 25 parts and the one key from the extra. Asserted because the lines below index up to 25.
    ASSERT_EQ(keys.size(), 26u);
    EXPECT_EQ(keys.front(), "playerInfo");
    EXPECT_EQ(keys[11], "LootBoxElementData");
    EXPECT_EQ(keys[24], "challengeSaveData");
    EXPECT_EQ(keys[25], "future");
    EXPECT_TRUE(j["questData"].is_object());
    EXPECT_TRUE(j["shopData"]["promotions"].is_null());
    // Enums are stored as their numbers, so RENOVATE reads as 4. Renumbering the enum would give
    // existing saves another meaning.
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
    // A wrong value inside a record does not make the record fail; it is still there with defaults
    // for the fields that did not fit.
    ASSERT_TRUE(d.playerInfo);
    EXPECT_EQ(d.playerInfo->playerLevel, 0);
    EXPECT_EQ(d.playerInfo->patch, 0);
    // 1 is a number and not a boolean, so it is not taken as true.
    EXPECT_FALSE(d.playerInfo->noAds);
    EXPECT_EQ(d.playerInfo->facebookId, "");
    EXPECT_TRUE(d.resourceData.empty());
    EXPECT_FALSE(d.dailyData);
    // A list where a record belongs leaves the part absent, the same as null does for dailyData
    // above.
    EXPECT_FALSE(d.mapData);
    ASSERT_EQ(d.hintsData.size(), 1u);
    // 9999999999 does not fit in 32 bits, so the field keeps its default and is not cut down to
    // some other number; count beside it is still read.
    EXPECT_EQ(d.hintsData[0].type, 0);
    EXPECT_EQ(d.hintsData[0].count, 3);
    // The top value must be an object; null is valid JSON but no save.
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
    // XOR with a value other than zero is certain to change the byte, so the damage cannot come
    // out as the old content.
    bytes[bytes.size() / 2] ^= 0x40;
    ASSERT_TRUE(engine::AtomicFile::Write(save, engine::ByteView(bytes)));
    // Clears the earlier message, so the next check sees only the new one. out is not cleared: the
    // exact comparison at the end also shows that the failed calls printed nothing there.
    err.str("");
    EXPECT_EQ(DumpSave(dir.path().string(), out, err), 1);
    EXPECT_EQ(err.str().rfind("save is corrupt: ", 0), 0u) << err.str();
    // Longer than the bare prefix, so a reason has to follow it.
    EXPECT_GT(err.str().size(), std::string("save is corrupt: \n").size());

    savetest::WriteSave(save, FullSave());
    err.str("");
    EXPECT_EQ(DumpSave(dir.path().string(), out, err), 0);
    EXPECT_EQ(out.str(), SaveFile::ToJsonText(FullSave()) + "\n");
}

TEST(SaveFile, FormatVersionsBelowOneAreDamage) {
    const engine::Bytes good = SaveFile::Encode(FullSave());
    const engine::RecordFile::Magic magic = engine::RecordFile::MakeMagic(SaveFile::MAGIC);
    // The payload is cut out and wrapped again with each version, so header and checksum agree and
    // only the version can decide.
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

// The save as it was read before the straight reader: the CBOR into a JSON
// tree, the completeness rule on the tree, then the fields from the tree. The
// straight reader must refuse what this refused and read the same record from
// the rest.
struct TreeRead {
    bool ok = false;
    SaveData data;
};
TreeRead ThroughTree(const engine::Bytes& cbor) {
    TreeRead r;
    // Bytes that are not CBOR come back as a discarded value and not as an exception, so this
    // check comes before anything else looks into the tree.
    const SaveJson::Json j = SaveJson::FromCbor(cbor);
    if (j.is_discarded() || !j.is_object()) {
        return r;
    }
    const auto info = j.find("playerInfo");
    if (info == j.end() || !info->is_object()) {
        return r;
    }
    const auto id = info->find("playerId");
    const auto patch = info->find("patch");
    // The order matters: both ends are ruled out before the iterators are read. An empty id counts
    // as none, and a patch such as 2.5 is refused because it is no integer.
    if (id == info->end() || !id->is_string() || id->get<std::string>().empty() ||
        patch == info->end() || !patch->is_number_integer()) {
        return r;
    }
    const auto map = j.find("mapData");
    // contains comes before the index, because indexing a const object with a missing key is
    // undefined in this library.
    if (map == j.end() || !map->is_object() || !map->contains("mapDataList") ||
        !(*map)["mapDataList"].is_array()) {
        return r;
    }
    const auto resources = j.find("resourceData");
    if (resources == j.end() || !resources->is_array()) {
        return r;
    }
    // Only a complete record gets here. Wrong values in other fields do not refuse the save;
    // FromJson leaves those at their defaults.
    SaveJson::FromJson(j, r.data);
    r.ok = true;
    return r;
}

void ExpectReadAsTheTreeRead(const engine::Bytes& cbor, const std::string& what) {
    const TreeRead tree = ThroughTree(cbor);
    // Seal puts a valid header in front, so the verdict comes from the reader of the record and
    // not from the checksum.
    const SaveFile::ReadResult straight = SaveFile::Decode(SaveFile::Seal(cbor));
    // A failed ASSERT returns from this function only; a caller in a long loop has to look at
    // HasFatalFailure to stop.
    ASSERT_EQ(straight.Ok(), tree.ok) << what << ": " << straight.message;
    if (!tree.ok) {
        EXPECT_EQ(straight.status, SaveFile::Status::Corrupt) << what;
        return;
    }
    // The text comes first because its difference shows which field is wrong; the comparison of
    // the records below answers only yes or no.
    EXPECT_EQ(SaveFile::ToJsonText(straight.data), SaveFile::ToJsonText(tree.data)) << what;
    EXPECT_TRUE(straight.data == tree.data) << what;
}

// Every field of every record away from its default, lists of two, every part
// there, and a key of a later version in every record that keeps them.
template <typename T>
void Fill(T& v, int& n) {
    // The order of the branches matters. A string also has push_back and is therefore kept out of
    // the list branch, and bool is an integral type and must come before the numbers. A type that
    // fits no branch, such as a float, is left as it is.
    if constexpr (requires { T::Fields(); }) {
        // Walks the list of fields that the record declares, in order, so a field added to that
        // list is filled without a change here.
        std::apply([&](const auto&... f) { (Fill(v.*(f.member), n), ...); }, T::Fields());
        if constexpr (requires { v.extra.text; }) {
            // The counter goes into the extra as well, so two records of the same type never carry
            // the same unknown key and value.
            v.extra = RawJson{R"({"later":[1,{"x":null}],"n":)" + std::to_string(++n) + "}"};
        }
    } else if constexpr (requires { v.has_value(); }) {
        v.emplace();
        Fill(*v, n);
    } else if constexpr (requires { v.push_back(v[0]); } && !std::is_same_v<T, std::string>) {
        v.resize(2);
        // The two entries are filled in turn with a rising counter, so numbers and texts differ
        // between them and swapped entries would show.
        Fill(v[0], n);
        Fill(v[1], n);
    } else if constexpr (std::is_same_v<T, bool>) {
        v = true;
    } else if constexpr (std::is_enum_v<T>) {
        v = static_cast<T>(1);
    } else if constexpr (std::is_integral_v<T>) {
        // Rising multiples of 7, so two fields read into each other's place do not look equal.
        v = static_cast<T>(++n * 7);
    } else if constexpr (std::is_same_v<T, std::string>) {
        v = "s" + std::to_string(++n);
    }
}

SaveData EveryRecordFilled() {
    SaveData d;
    int n = 0;
    Fill(d, n);
    return d;
}

engine::Bytes Payload(const SaveData& d) {
    const engine::Bytes file = SaveFile::Encode(d);
    // Drops the header, because ExpectReadAsTheTreeRead seals the payload itself.
    return engine::Bytes(file.begin() + SaveFile::HEADER_SIZE, file.end());
}

TEST(SaveFile, TheStraightReaderReadsEveryRecordAsTheTreeDid) {
    const SaveData filled = EveryRecordFilled();
    // Guards the test itself: if Fill stopped reaching the nested records, the comparisons below
    // would pass on nearly empty data.
    ASSERT_TRUE(filled.challengeSaveData && !filled.challengeSaveData->extra.empty());
    const SaveFile::ReadResult r = SaveFile::Decode(SaveFile::Encode(filled));
    ASSERT_TRUE(r.Ok()) << r.message;
    EXPECT_TRUE(r.data == filled);
    ExpectReadAsTheTreeRead(Payload(filled), "every record filled");
    ExpectReadAsTheTreeRead(Payload(FullSave()), "the full save");
    for (const char* name : {"full_record.dat", "mordor_future_fields.dat",
                             "old_save_sample_content.dat", "patch0_all_migrations.dat"}) {
        const engine::Bytes file = FixtureBytes(name);
        ExpectReadAsTheTreeRead(engine::Bytes(file.begin() + SaveFile::HEADER_SIZE, file.end()),
                                name);
    }
}

// Values of the wrong kind, out of range, none and null, in JSON form.
TEST(SaveFile, TheStraightReaderKeepsDefaultsWhereTheTreeKeptThem) {
    // The parts a complete save needs besides playerInfo. Each case starts the object and ends in
    // a comma, and this text follows it, so a case is refused only for what it says itself.
    const std::string complete = R"("mapData":{"mapDataList":[]},"resourceData":[])";
    const char* cases[] = {
        R"({"playerInfo":{"playerId":"p","patch":4,"playerLevel":"high","noAds":1,
            "facebookId":7,"rewardVideoTime":[1],"newsletterInfo":null,
            "lastStartGameTimestamp":-9223372036854775808},)",
        R"({"playerInfo":{"playerId":"p","patch":-3,"playerLevel":4294967296,
            "nextStarsRating":-2147483649,"isTutorialCompleted":null},"dailyData":null,
            "hintsData":{"type":1},"hintData":null,"shopData":"closed","questData":[],)",
        R"({"playerInfo":{"playerId":"p","patch":4,"playerLevel":2.5},
            "inventoryData":[null,7,{"items":"key"},{"items":[1,"crest",null]}],
            "LootBoxElementData":{"LootBoxItems":[{"type":-1},{"type":3.0}]},)",
        R"({"playerInfo":{"playerId":"p","patch":4},"future":{"deep":[[[{"a":1.5}]]]},
            "challengeSaveData":{"Data":[{"ChallengeId":"c","Locations":null,"later":true}]},)",
    };
    for (const char* prefix : cases) {
        const std::string text = std::string(prefix) + complete + "}";
        // parse throws on a typing error in a case, so a broken text cannot pass as a refusal that
        // both readers share.
        const auto j = SaveJson::Json::parse(text);
        ExpectReadAsTheTreeRead(SaveJson::Json::to_cbor(j), text);
    }
}

// A save record in raw CBOR, for what JSON text cannot say: repeated keys,
// chunked strings, indefinite lengths, half floats, tags.
struct Cbor {
    engine::Bytes b;
    Cbor& Raw(std::initializer_list<uint8_t> bytes) {
        b.insert(b.end(), bytes);
        return *this;
    }
    Cbor& Text(std::string_view s) {
        // The length sits in the low five bits of the head, which works up to 23 bytes; a longer
        // text would need a longer head and must not be passed here.
        b.push_back(static_cast<uint8_t>(0x60 | s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Cbor& Json(const char* text) {
        // Appends the value without a key, so calls have to alternate: Text for the key, then the
        // value.
        const engine::Bytes v = SaveJson::Json::to_cbor(SaveJson::Json::parse(text));
        b.insert(b.end(), v.begin(), v.end());
        return *this;
    }
    // The top record with `entries` more key and value pairs to follow, the
    // three parts a complete record needs first.
    static Cbor Record(int entries) {
        Cbor c;
        // The head states the number of pairs, so entries must match what the caller appends:
        // Record(1) gives 0xA0 | 4. A repeated key counts again for each time it appears.
        c.Raw({static_cast<uint8_t>(0xA0 | (3 + entries))});
        c.Text("playerInfo").Json(R"({"playerId":"p","patch":4})");
        c.Text("mapData").Json(R"({"mapDataList":[]})");
        c.Text("resourceData").Json("[]");
        return c;
    }
};

TEST(SaveFile, TheStraightReaderTakesOrRefusesRawFormsAsTheTreeDid) {
    struct Case {
        const char* what;
        Cbor cbor;
    };
    // The table holds no expected outcome. Whether a form is read or refused is decided by the
    // tree reader, and what only names the case in a failure. Each chain returns a reference to a
    // temporary, which is copied into the table before the temporary goes.
    Case cases[] = {
        {"a repeated part counts with its last value",
         Cbor::Record(1).Text("playerInfo").Json(R"({"playerId":"q","patch":5})")},
        {"a repeated part read from scratch", Cbor::Record(2)
                                                  .Text("dailyData")
                                                  .Json(R"({"CurrentDay":4,"Completed":true})")
                                                  .Text("dailyData")
                                                  .Json(R"({"CurrentDay":6})")},
        {"a repeated list", Cbor::Record(1).Text("resourceData").Json(R"([{"type":1,"value":2}])")},
        {"a repeated field, its last value of the wrong kind", Cbor::Record(1)
                                                                   .Text("playerInfo")
                                                                   .Raw({0xA4})
                                                                   .Text("playerId")
                                                                   .Text("p")
                                                                   .Text("patch")
                                                                   .Raw({0x04})
                                                                   .Text("playerLevel")
                                                                   .Raw({0x03})
                                                                   .Text("playerLevel")
                                                                   .Text("x")},
        {"a repeated unknown key",
         Cbor::Record(2).Text("later").Json("1").Text("later").Json(R"({"a":2})")},
        {"a later id that is a number: no id", Cbor::Record(1)
                                                   .Text("playerInfo")
                                                   .Raw({0xA3})
                                                   .Text("playerId")
                                                   .Text("p")
                                                   .Text("patch")
                                                   .Raw({0x04})
                                                   .Text("playerId")
                                                   .Raw({0x01})},
        {"a chunked text, chunked within",
         Cbor::Record(1).Text("facebook").Raw({0x7F, 0x61, 'a', 0x7F, 0x61, 'b', 0xFF, 0xFF})},
        {"a chunked id", Cbor::Record(1)
                             .Text("playerInfo")
                             .Raw({0xA2})
                             .Text("playerId")
                             .Raw({0x7F, 0x62, 'i', 'd', 0x60, 0xFF})
                             .Text("patch")
                             .Raw({0x04})},
        {"an indefinite list and record",
         Cbor::Record(1).Text("hintsData").Raw({0x9F, 0xBF}).Text("count").Raw({0x03, 0xFF, 0xFF})},
        {"a count of all ones read as indefinite",
         Cbor::Record(1)
             .Text("videoSaveData")
             .Raw({0xA1})
             .Text("Data")
             .Raw({0x9B, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})
             .Text("v")
             .Raw({0xFF})},
        {"half, single and double floats", Cbor::Record(3)
                                               .Text("h")
                                               .Raw({0xF9, 0x3E, 0x00})
                                               .Text("f")
                                               .Raw({0xFA, 0x3F, 0xC0, 0x00, 0x00})
                                               .Text("level")
                                               .Raw({0xFB, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0})},
        {"a float where a count goes",
         Cbor::Record(1).Text("hintsData").Raw({0x81, 0xA1}).Text("count").Raw({0xF9, 0x3C, 0x00})},
        {"a byte string, chunked", Cbor::Record(1).Text("blob").Raw({0x5F, 0x41, 0x01, 0xFF})},
        {"a tag", Cbor::Record(1).Text("later").Raw({0xC1, 0x01})},
        {"undefined", Cbor::Record(1).Text("later").Raw({0xF7})},
        {"a simple value", Cbor::Record(1).Text("later").Raw({0xF8, 0x20})},
        {"a key that is a number", Cbor::Record(1).Raw({0x01, 0x01})},
        {"a reserved head", Cbor::Record(1).Text("later").Raw({0x1C})},
        {"a number of indefinite length", Cbor::Record(1).Text("later").Raw({0x1F})},
        {"a break where a value goes", Cbor::Record(1).Text("later").Raw({0xFF})},
        {"a chunk of bytes in a text", Cbor::Record(1).Text("later").Raw({0x7F, 0x41, 1, 0xFF})},
        {"a byte after the record", Cbor::Record(0).Raw({0x00})},
        {"a top that is a list", Cbor().Json(R"([{"playerId":"p"}])")},
        {"nothing", Cbor()},
    };
    for (Case& c : cases) {
        ExpectReadAsTheTreeRead(c.cbor.b, c.what);
    }
    // Nesting to the reader's limit and one past it, under a key this version does not know.
    for (int depth : {engine::JsonReader::kMaxDepth - 1, engine::JsonReader::kMaxDepth}) {
        Cbor c = Cbor::Record(1).Text("later");
        // Each 0x81 opens a list of one item, so this many in a row nest that deep, and the 0x00
        // after them is the innermost value.
        c.b.insert(c.b.end(), static_cast<size_t>(depth), 0x81);
        c.b.push_back(0x00);
        ExpectReadAsTheTreeRead(c.b, "nested " + std::to_string(depth) + " lists deep");
    }
}

// Damage behind a valid checksum: cut short at every length, and bytes
// changed, dropped or added at random.
TEST(SaveFile, TheStraightReaderTellsDamageAsTheTreeDid) {
    const engine::Bytes good = Payload(EveryRecordFilled());
    // The step is 1 below length 64 and grows by 1 with each further 64 bytes, so short cuts are
    // tried one by one and the long ones more thinly.
    for (size_t n = 0; n < good.size(); n += 1 + n / 64) {
        ExpectReadAsTheTreeRead(engine::Bytes(good.begin(), good.begin() + n),
                                "cut at " + std::to_string(n));
    }
    // mt19937 gives the same numbers everywhere for one seed, and plain remainders are used
    // instead of a distribution, whose results differ between libraries. A failure named by its
    // number can so be repeated.
    std::mt19937 rng(20261228);
    for (int i = 0; i < 1500; ++i) {
        engine::Bytes body = good;
        const int changes = 1 + static_cast<int>(rng() % 4);
        for (int c = 0; c < changes; ++c) {
            // At most four bytes are dropped in a round, so the body never gets empty and the
            // remainder is always defined.
            const size_t at = rng() % body.size();
            switch (rng() % 3) {
                case 0:
                    body[at] = static_cast<uint8_t>(rng());
                    break;
                case 1:
                    // Drops a single byte, so what follows moves up and lengths stated earlier no
                    // longer fit.
                    body.erase(body.begin() + static_cast<long>(at));
                    break;
                default:
                    body.insert(body.begin() + static_cast<long>(at), static_cast<uint8_t>(rng()));
                    break;
            }
        }
        ExpectReadAsTheTreeRead(body, "damage " + std::to_string(i));
        // Ends the test at the first differing verdict instead of repeating the report for the
        // remaining rounds.
        if (HasFatalFailure()) {
            return;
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
        // A cut at position 0 leaves nothing, and a remainder by a size of 0 is undefined, so the
        // loop stops there.
        for (int f = 0; f < flips && !body.empty(); ++f) {
            size_t at = rng() % body.size();
            switch (rng() % 3) {
                case 0:
                    body[at] = static_cast<uint8_t>(rng());
                    break;
                case 1:
                    // Cuts off everything from here on, unlike the test above, which drops one
                    // byte.
                    body.erase(body.begin() + static_cast<long>(at), body.end());
                    break;
                default:
                    body.insert(body.begin() + static_cast<long>(at), static_cast<uint8_t>(rng()));
                    break;
            }
        }
        // Odd rounds seal the damaged payload again, while even rounds keep the old header, so
        // most of those should already fail at the checksum or before it.
        engine::Bytes file = (i % 2 == 0) ? body : engine::RecordFile::Encode(magic, 1, body);
        SaveFile::ReadResult r = SaveFile::Decode(file);
        // A round may well succeed: a byte can be replaced by its own value, or a change in a
        // sealed payload can give another valid record.
        if (r.Ok()) {
            ++oks;
            // Whatever was read can be written again.
            EXPECT_TRUE(SaveFile::Decode(SaveFile::Encode(r.data)).Ok());
        } else {
            // Damage has to be told as Corrupt with a reason, not as some other status.
            EXPECT_EQ(r.status, SaveFile::Status::Corrupt);
            EXPECT_FALSE(r.message.empty());
        }
    }
    EXPECT_GE(oks, 0);
}

}  // namespace
}  // namespace game

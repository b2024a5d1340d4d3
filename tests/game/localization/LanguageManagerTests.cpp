/*
 * Checks how the language in use is picked, stored and turned into text, and how the database
 * beneath it is read and edited. A stored choice comes before the device's language, and an
 * unknown device language counts as English. Init picks the language and fills the texts, so a
 * test sets the device, the prefs or the asset root before calling it. ChangeLanguage later swaps
 * the texts, stores the choice and raises the event. The database tests need no game and work on
 * LockitDatabase alone.
 */
#include "game/localization/LanguageManager.h"
#include "game/localization/LockitDatabase.h"

#include "engine/core/GameObject.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlatformServices.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// The id is the first two letters of the name with their case kept, so "English" is found as "En"
// and not as "en". It has to be read before the name is moved away.
LanguageRecord LanguageOf(std::string exportName, std::vector<LockitRecord> rows) {
    LanguageRecord rec;
    rec.languageId = exportName.substr(0, 2);
    rec.languageName = exportName;
    rec.languageExportName = std::move(exportName);
    rec.lockits = std::move(rows);
    return rec;
}

// The rows differ on purpose: "more", "of" and "twice" are missing from German, and "twice"
// appears two times in English to show which row wins.
LockitDatabase EnglishGerman() {
    LockitDatabase db;
    db.Add(LanguageOf("English", {{"English", "English"},
                                {"German", "Deutsch"},
                                {"ok", "OK"},
                                {"more", "{0} more"},
                                {"of", "{0} of {1}"},
                                {"twice", "first"},
                                {"twice", "second"}}));
    db.Add(LanguageOf("German", {{"English", "English"}, {"German", "Deutsch"}, {"ok", "Gut"}}));
    return db;
}

class LanguageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::ResetRunState();
        auto* go = engine::GameObject::Create("Services");
        events = go->AddComponent<EventManager>();
        language = go->AddComponent<LanguageManager>();
    }
    // Clears the global service slots, so the next test registers its own services.
    void TearDown() override { GameManager::ResetRunState(); }
    // The device's language as the platform reports it.
    void Device(SystemLanguage lang) {
        const char* code = "xx";  // a code the platform does not know
        switch (lang) {
            case SystemLanguage::English:
                code = "en";
                break;
            case SystemLanguage::German:
                code = "de";
                break;
            case SystemLanguage::Japanese:
                code = "ja";
                break;
            // Languages without a case here keep "xx" and so reach the manager as unknown.
            default:
                break;
        }
        platform.device().SetLanguageOverride(code);
    }
    engine::Prefs& prefs() { return game.io().prefs(); }

    testsupport::TestGame game;
    // Built from the game's engine and prefs, and PlatformOptions reads the game's data directory
    // during this initialisation. The game must therefore stay declared above it.
    engine::PlatformServices platform{game.engine(), game.io().prefs(), PlatformOptions()};
    EventManager* events = nullptr;
    LanguageManager* language = nullptr;

    engine::PlatformServices::Options PlatformOptions() {
        engine::PlatformServices::Options o;
        o.dataDir = game.dataDir();
        return o;
    }
};

TEST_F(LanguageManagerTest, RegistersInItsSlot) {
    EXPECT_EQ(GameManager::LanguageManager.Get(), language);
}

TEST_F(LanguageManagerTest, DeviceLanguageIsChosenAndStoredWithoutAStoredChoice) {
    Device(SystemLanguage::German);
    language->Init(EnglishGerman());
    EXPECT_EQ(language->CurrentLanguage(), SystemLanguage::German);
    EXPECT_EQ(language->GetLockit("ok"), "Gut");
    // The choice is stored as the enum's number, here 15 for German, so renumbering SystemLanguage
    // would change what saved prefs mean. The default of -1 would show that nothing was stored.
    EXPECT_EQ(prefs().GetInt(LanguageManager::PlayerLanguageKey, -1), 15);
}

TEST_F(LanguageManagerTest, UnknownDeviceLanguageMeansEnglish) {
    Device(SystemLanguage::Unknown);
    language->Init(EnglishGerman());
    EXPECT_EQ(language->CurrentLanguage(), SystemLanguage::English);
    // English, the language settled on, is what gets stored, not the unknown one.
    EXPECT_EQ(prefs().GetInt(LanguageManager::PlayerLanguageKey, -1), 10);
}

TEST_F(LanguageManagerTest, UnservedDeviceLanguageIsStoredButTheFirstRecordIsUsed) {
    Device(SystemLanguage::Japanese);
    LockitDatabase db;
    // German first, so the fallback is visibly "the first record", not English.
    db.Add(LanguageOf("German", {{"ok", "Gut"}}));
    db.Add(LanguageOf("English", {{"ok", "OK"}}));
    language->Init(std::move(db));
    // Three answers differ here: the prefs keep Japanese as 22, the current language reads
    // English, and the texts come from the first record, which is German.
    EXPECT_EQ(language->CurrentLanguage(), SystemLanguage::English);
    EXPECT_EQ(language->GetLockit("ok"), "Gut");
    EXPECT_EQ(prefs().GetInt(LanguageManager::PlayerLanguageKey, -1), 22);
}

TEST_F(LanguageManagerTest, StoredChoiceWinsOverTheDevice) {
    Device(SystemLanguage::English);
    // Has to be in the prefs before Init, which reads the stored choice.
    prefs().SetInt(LanguageManager::PlayerLanguageKey, 15);
    language->Init(EnglishGerman());
    EXPECT_EQ(language->CurrentLanguage(), SystemLanguage::German);
    EXPECT_EQ(language->GetLockit("ok"), "Gut");
}

TEST_F(LanguageManagerTest, GetLockitMarksMissingIdsAndFillsPlaceholders) {
    Device(SystemLanguage::English);
    language->Init(EnglishGerman());
    struct Case {
        std::string id;
        std::vector<std::string> params;
        std::string expected;
    };
    // A missing id comes back inside a marker, with or without params. Surplus params are ignored
    // and placeholders without one stay as written. In the "of" case with "{1}" and "5", the first
    // step makes "{1} of {1}" and the second "5 of 5".
    const std::vector<Case> cases = {
        {"abc", {}, "[$?#abc#?$]"},
        {"abc", {"1"}, "[$?#abc#?$]"},
        {"more", {"12"}, "12 more"},
        {"more", {}, "{0} more"},
        {"more", {"1", "2"}, "1 more"},
        // A param holding the next placeholder is filled by the next step.
        {"of", {"{1}", "5"}, "5 of 5"},
        {"of", {"a"}, "a of {1}"},
        {"twice", {}, "first"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(language->GetLockit(c.id, c.params), c.expected) << c.id;
    }
    EXPECT_TRUE(language->HasLockit("ok"));
    EXPECT_FALSE(language->HasLockit("abc"));
}

TEST_F(LanguageManagerTest, ReplacesEveryOccurrenceOfAPlaceholder) {
    EXPECT_EQ(LanguageManager::FillParams("{0}+{0}={1}", {"2", "4"}), "2+2=4");
    // Placeholders match with both braces, so the param for {0} leaves {10} alone.
    EXPECT_EQ(LanguageManager::FillParams("{10}", {"a"}), "{10}");
}

TEST_F(LanguageManagerTest, ChangeLanguageRefillsStoresAndAnnounces) {
    Device(SystemLanguage::English);
    language->Init(EnglishGerman());
    int announced = 0;
    // Added after Init, so the count covers the change alone.
    events->Add(EventManager::LANGUAGE_CHANGED, nullptr, "test", [&] { ++announced; });
    language->ChangeLanguage(SystemLanguage::German);
    EXPECT_EQ(language->GetLockit("ok"), "Gut");
    // German has no "more" row. The marker shows that the texts are replaced as a whole, with no
    // English left over from before.
    EXPECT_EQ(language->GetLockit("more", {"3"}), "[$?#more#?$]");
    EXPECT_EQ(prefs().GetInt(LanguageManager::PlayerLanguageKey, -1), 15);
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(prefs().IsDirty());  // flushed
}

TEST_F(LanguageManagerTest, AllLanguagesFollowTheEnumOrder) {
    Device(SystemLanguage::English);
    LockitDatabase db;
    db.Add(LanguageOf("German", {}));
    db.Add(LanguageOf("Klingon", {}));
    db.Add(LanguageOf("English", {}));
    language->Init(std::move(db));
    // The records were added German first, yet English leads as 10 comes before 15. "Klingon"
    // matches no enum value and is left out.
    EXPECT_EQ(language->GetAllLanguages(),
              (std::vector<SystemLanguage>{SystemLanguage::English, SystemLanguage::German}));
}

TEST_F(LanguageManagerTest, MissingBuiltInDatabaseShowsMarkersInsteadOfFailing) {
    Device(SystemLanguage::English);
    // Points the resources at a folder without assets before Init, which without an argument loads
    // the built-in database.
    engine::IoSystem::Get().resources().SetRoot(game.dataDir() / "no_assets");
    language->Init();
    EXPECT_EQ(language->GetLockit("ok"), "[$?#ok#?$]");
    EXPECT_TRUE(language->GetAllLanguages().empty());
}

TEST_F(LanguageManagerTest, BuiltInSampleLockitsServeEnglishAndGerman) {
    Device(SystemLanguage::German);
    language->Init();
    if (language->Lockits().Count() == 0) {
        GTEST_SKIP() << "built-in lockits not generated in this build";
    }
    // The sample texts may be absent from a build, hence the skip above; from here on their
    // content is required.
    EXPECT_EQ(language->GetAllLanguages(),
              (std::vector<SystemLanguage>{SystemLanguage::English, SystemLanguage::German}));
    EXPECT_EQ(language->CurrentLanguage(), SystemLanguage::German);
    for (const char* id : {"English", "German", "cancel_button", "stars_popup", "coins_popup",
                           "crystals_popup", "prestige_popup", "energy_popup", "less_energy_title",
                           "less_energy_popup", "loading_ad_window"}) {
        EXPECT_TRUE(language->HasLockit(id)) << id;
    }
}

TEST(LockitDatabaseTest, ReadsTheAssetFormatAndRejectsOthers) {
    // Starts with the UTF-8 byte order mark, which must not stop the parse. The middle row has a
    // number for its id and no value.
    const std::string text =
        "\xEF\xBB\xBF{\"db\":[{\"languageId\":\"en\",\"languageName\":\"English\","
        "\"languageExportName\":\"English\",\"lockits\":[{\"lockitId\":\"ok\","
        "\"lockitValue\":\"OK\"},{\"lockitId\":7},{\"lockitId\":\"no\",\"lockitValue\":\"No\"}]}]}";
    std::string error;
    auto db = LockitDatabase::FromJson(text, &error);
    ASSERT_TRUE(db) << error;
    ASSERT_EQ(db->Count(), 1);
    EXPECT_EQ(db->GetLockitCount("en"), 2);  // the broken row is dropped
    // The dropped row leaves no gap: "No" was third in the text and is now at index 1.
    EXPECT_EQ(db->GetLockit("en", 1)->lockitValue, "No");
    // Written out and read back, the database must keep its rows in the same order.
    auto again = LockitDatabase::FromJson(db->ToJson());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetLockitIndex("en", "no"), 1);

    // An object without "db" is a valid empty database, while a "db" of the wrong type or a text
    // that breaks off gives no value.
    EXPECT_TRUE(LockitDatabase::FromJson("{}")->db.empty());
    EXPECT_FALSE(LockitDatabase::FromJson("{\"db\":5}", &error));
    EXPECT_FALSE(LockitDatabase::FromJson("[1,2", &error));
    EXPECT_FALSE(error.empty());
}

TEST(LockitDatabaseTest, EditingOperations) {
    LockitDatabase db;
    LanguageRecord fresh;
    // New records start with placeholder ids rather than empty ones.
    EXPECT_EQ(fresh.languageId, "language_id");
    EXPECT_EQ(LockitRecord().lockitId, "#lockit_id");
    db.Add(LanguageOf("English", {{"a", "A"}, {"b", "B"}}));
    db.Add(LanguageOf("German", {}));
    EXPECT_TRUE(db.HasLanguage("En"));
    EXPECT_EQ(db.GetIndex("Ge"), 1);
    EXPECT_EQ(db.GetIndex("xx"), -1);
    // An unknown language is not created on the way: adding or reading a row gives null, an index
    // gives -1, and HasLockit gives false.
    EXPECT_EQ(db.AddLockit("xx"), nullptr);
    ASSERT_NE(db.AddLockit("Ge"), nullptr);
    EXPECT_EQ(db.GetLockitCount("Ge"), 1);
    EXPECT_EQ(db.GetLockitIndex("En", "b"), 1);
    EXPECT_EQ(db.GetLockitIndex("xx", "b"), -1);
    db.RemoveLockitAt("En", 0);
    // Removing row 0 moves the later rows up, so "b" goes from index 1 to 0 and earlier indices no
    // longer hold.
    EXPECT_EQ(db.GetLockit("En", 0)->lockitId, "b");
    EXPECT_EQ(db.GetLockit("xx", 0), nullptr);
    EXPECT_FALSE(db.HasLockit("xx", "b"));
    db.RemoveAt(0);
    EXPECT_EQ(db.Count(), 1);
    // German has moved from index 1 to 0 by now, but removal by id does not depend on the
    // position.
    db.Remove("Ge");
    EXPECT_EQ(db.Count(), 0);
}

}  // namespace
}  // namespace game

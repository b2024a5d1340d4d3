/*
 * Tests a store of typed keys that loads its file on construction and writes it back on Save. Most
 * tests open a second store on the same path, so what they see has passed through the file and not
 * through memory. Damaged files are put in place by raw writes and must end up in a copy beside
 * the store. A failure injected into the atomic file layer shows that an unsuccessful save loses
 * neither the old file nor the pending change.
 */
#include "engine/io/Prefs.h"

#include "engine/io/AtomicFile.h"
#include "tests/engine/io/IoTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::Prefs;
using iotest::ReadRaw;
using iotest::TempDir;
using iotest::WriteRaw;

// A new fixture object is made for every test, so each has its own directory member and starts
// without a prefs file from another test.
class PrefsTest : public ::testing::Test {
protected:
    // The injected failure is set through a static call and is not tied to one store. Clearing it
    // here also covers a test that stops early at an ASSERT, so later tests can save again.
    void TearDown() override { engine::AtomicFile::InjectFailure(engine::AtomicFile::Step::None); }
    std::filesystem::path File() const { return dir / std::string(Prefs::kFileName); }
    // The copies kept of damaged files, named "prefs.json.corrupt-<time>[-n]".
    std::vector<std::filesystem::path> AsideCopies() const {
        std::vector<std::filesystem::path> out;
        const std::string prefix = std::string(Prefs::kFileName) + ".corrupt-";
        for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
            // rfind with position 0 can only match at the start, which makes it a prefix test. The
            // prefs file itself lacks the suffix and is left out.
            if (e.path().filename().string().rfind(prefix, 0) == 0) {
                out.push_back(e.path());
            }
        }
        return out;
    }
    TempDir dir;
};

TEST_F(PrefsTest, ValuesSurviveReopening) {
    {
        // The inner scope destroys this store before the next one opens, so the values below can
        // only come from the file.
        Prefs prefs(File());
        prefs.SetInt("PlayerLanguageKey", 10);
        prefs.SetFloat("volume", 0.25f);
        prefs.SetFloat("whole", 2.0f);
        prefs.SetString("pc_settings", R"({"Fullscreen":true})");
        prefs.SetString("unicode", "Zażółć \xF0\x9F\x8E\x83");
        ASSERT_TRUE(prefs.Save());
    }
    Prefs prefs(File());
    EXPECT_EQ(prefs.GetInt("PlayerLanguageKey"), 10);
    EXPECT_FLOAT_EQ(prefs.GetFloat("volume"), 0.25f);
    EXPECT_FLOAT_EQ(prefs.GetFloat("whole"), 2.0f) << "a whole float must stay a float";
    EXPECT_EQ(prefs.GetString("pc_settings"), R"({"Fullscreen":true})");
    EXPECT_EQ(prefs.GetString("unicode"), "Zażółć \xF0\x9F\x8E\x83");
    // Loading must not count as a change, or a store that was only read would look as if it needed
    // saving.
    EXPECT_FALSE(prefs.IsDirty());
}

TEST_F(PrefsTest, KeyOfAnotherTypeReadsAsDefault) {
    Prefs prefs(File());
    prefs.SetInt("i", 3);
    prefs.SetFloat("f", 1.5f);
    prefs.SetString("s", "x");
    // Not even int to float is converted: the stored 3 reads as the default -1. The type a key was
    // set with is part of its value.
    EXPECT_FLOAT_EQ(prefs.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("i", "d"), "d");
    EXPECT_EQ(prefs.GetInt("f", -1), -1);
    EXPECT_EQ(prefs.GetInt("s", -1), -1);
    EXPECT_EQ(prefs.GetInt("missing", 42), 42);
    EXPECT_TRUE(prefs.HasKey("i"));
    // Setting another type replaces the key.
    prefs.SetString("i", "now text");
    EXPECT_EQ(prefs.GetInt("i", -1), -1);
    EXPECT_EQ(prefs.GetString("i"), "now text");
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllPersist) {
    {
        Prefs prefs(File());
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        ASSERT_TRUE(prefs.Save());
        // Saving first and deleting afterwards proves that the second Save removes a key already
        // in the file, rather than never having written it.
        prefs.DeleteKey("a");
        ASSERT_TRUE(prefs.Save());
    }
    {
        Prefs prefs(File());
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_EQ(prefs.GetInt("b"), 2);
        prefs.DeleteAll();
        ASSERT_TRUE(prefs.Save());
    }
    Prefs prefs(File());
    EXPECT_FALSE(prefs.HasKey("b"));
}

TEST_F(PrefsTest, CorruptFileIsKeptAsideAndStoreStartsEmpty) {
    WriteRaw(File(), "{\"a\": 1, broken");
    // The constructor both rejects the file and makes the copy; no Save is needed for the copy to
    // exist.
    Prefs prefs(File());
    EXPECT_FALSE(prefs.HasKey("a"));
    std::vector<std::filesystem::path> aside = AsideCopies();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadRaw(aside[0]), "{\"a\": 1, broken");
    prefs.SetInt("a", 2);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Prefs(File()).GetInt("a"), 2);
    EXPECT_EQ(ReadRaw(aside[0]), "{\"a\": 1, broken") << "the bad copy is not overwritten";
}

TEST_F(PrefsTest, ASecondDamagedFileGetsACopyOfItsOwn) {
    // Both within the same second: the counter tells them apart.
    WriteRaw(File(), "{first");
    Prefs first(File());
    // Valid JSON, but its top level is an array, so it is put aside just like the broken text
    // before it.
    WriteRaw(File(), "[\"second\"]");
    Prefs second(File());
    std::vector<std::string> kept;
    for (const auto& p : AsideCopies()) {
        kept.push_back(ReadRaw(p));
    }
    // Directory order is unspecified. Sorted by byte value, "[" comes before "{", which fixes the
    // expected order.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"[\"second\"]", "{first"}));
}

TEST_F(PrefsTest, OddButValidFilesLoadWhatTheyCan) {
    struct Case {
        const char* text;
        bool hasA;
    };
    // One unusable entry must not cost the others: a list, object, null or a number too large for
    // 32 bits is skipped while "a" still loads. Only a top level that is not an object loses
    // everything.
    const Case cases[] = {
        {"[1,2,3]", false},                // not an object: set aside
        {"\xEF\xBB\xBF{\"a\": 5}", true},  // BOM
        {"{\"a\": 5, \"list\": [1], \"obj\": {}, \"n\": null}", true},
        {"{\"a\": 5, \"huge\": 99999999999}", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteRaw(File(), c.text);
        Prefs prefs(File());
        EXPECT_EQ(prefs.HasKey("a"), c.hasA);
        if (c.hasA) {
            EXPECT_EQ(prefs.GetInt("a"), 5);
        }
        EXPECT_FALSE(prefs.HasKey("list"));
        EXPECT_FALSE(prefs.HasKey("huge"));
    }
}

TEST_F(PrefsTest, FailedSaveIsReportedAndRetried) {
    Prefs prefs(File());
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save());
    prefs.SetInt("a", 2);
    // Failing at the rename step means the new content never takes the place of the old file,
    // which is checked by opening a second store below.
    engine::AtomicFile::InjectFailure(engine::AtomicFile::Step::Rename);
    EXPECT_FALSE(prefs.Save().ok);
    // The change stays pending, so a later Save without another Set still has something to write.
    EXPECT_TRUE(prefs.IsDirty());
    EXPECT_EQ(Prefs(File()).GetInt("a"), 1) << "old file intact";
    engine::AtomicFile::InjectFailure(engine::AtomicFile::Step::None);
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(Prefs(File()).GetInt("a"), 2);
}

}  // namespace

/*
 * Checks that a save file holds either its old or its new contents when a write fails, and that
 * finished writes are synced to disk. Write goes through a temporary file and a rename, Replace
 * does the rename alone, and WriteInPlace and InPlaceStream write under the final name and remove
 * the file if they fail after opening it. InjectFailure makes a chosen step fail, and Syncs counts
 * the file and folder syncs. The last tests cover DataFolder, which turns relative names into
 * paths inside one folder.
 */
#include "engine/io/AtomicFile.h"

#include "engine/io/DataFolder.h"
#include "tests/engine/io/IoTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

namespace {

using engine::AtomicFile;
using iotest::ReadRaw;
using iotest::TempDir;
using iotest::WriteRaw;

// GoogleTest builds a new fixture for each test, so each has a temporary folder of its own and can
// count the files in it.
class AtomicFileTest : public ::testing::Test {
protected:
    // The injected failure is static; left armed, it would break the writes of the next test.
    void TearDown() override { AtomicFile::InjectFailure(AtomicFile::Step::None); }

    // Counts the direct entries, folders included, without going down into them.
    size_t FilesIn(const std::filesystem::path& folder) {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) {
            ++n;
        }
        return n;
    }

    TempDir dir;
};

TEST_F(AtomicFileTest, WritesNewFileAndReplacesOldOne) {
    // Neither sub nor folder exists yet, so Write has to create the parents itself.
    auto path = dir / "sub/folder/save.dat";
    ASSERT_TRUE(AtomicFile::Write(path, std::string_view("first")));
    EXPECT_EQ(ReadRaw(path), "first");
    ASSERT_TRUE(AtomicFile::Write(path, std::string_view("second, longer")));
    EXPECT_EQ(ReadRaw(path), "second, longer");
    // Empty contents are a valid save: the file must stay, with a length of 0.
    ASSERT_TRUE(AtomicFile::Write(path, std::string_view("")));
    EXPECT_EQ(ReadRaw(path), "");
    EXPECT_EQ(FilesIn(path.parent_path()), 1u) << "no temporary file may be left behind";
}

TEST_F(AtomicFileTest, InjectedFailureAtEachStepKeepsOldFile) {
    // The steps up to and including the rename, where the old file must survive. SyncFolder is
    // left out because by then the new file is in place.
    const AtomicFile::Step steps[] = {AtomicFile::Step::Create, AtomicFile::Step::Write,
                                      AtomicFile::Step::Sync, AtomicFile::Step::Rename};
    auto path = dir / "save.dat";
    WriteRaw(path, "old contents");
    for (AtomicFile::Step step : steps) {
        SCOPED_TRACE(static_cast<int>(step));
        AtomicFile::InjectFailure(step);
        engine::IoResult r = AtomicFile::Write(path, std::string_view("new contents"));
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(ReadRaw(path), "old contents");
        EXPECT_EQ(FilesIn(dir.Path()), 1u) << "the temporary file must be removed";
    }
    AtomicFile::InjectFailure(AtomicFile::Step::None);
    // The same write goes through once nothing is armed, so the failures left nothing behind that
    // blocks it.
    EXPECT_TRUE(AtomicFile::Write(path, std::string_view("new contents")));
    EXPECT_EQ(ReadRaw(path), "new contents");
}

TEST_F(AtomicFileTest, FolderSyncFailureIsReportedAfterTheRename) {
    auto path = dir / "save.dat";
    WriteRaw(path, "old");
    AtomicFile::InjectFailure(AtomicFile::Step::SyncFolder);
    engine::IoResult r = AtomicFile::Write(path, std::string_view("new"));
    EXPECT_FALSE(r.ok) << "durability was not reached, the caller must hear of it";
    // A failed result therefore does not mean that the old contents are still there.
    EXPECT_EQ(ReadRaw(path), "new");
}

TEST_F(AtomicFileTest, ReplaceRenamesInOneStepAndThenSyncsTheFolder) {
    auto path = dir / "save.dat";
    auto temp = dir / "temp.dat";
    WriteRaw(path, "old");
    WriteRaw(temp, "new");
    ASSERT_TRUE(AtomicFile::Replace(temp, path));
    EXPECT_EQ(ReadRaw(path), "new");
    EXPECT_FALSE(std::filesystem::exists(temp));

    // A failed rename leaves both files as they were.
    WriteRaw(temp, "newer");
    AtomicFile::InjectFailure(AtomicFile::Step::Rename);
    EXPECT_FALSE(AtomicFile::Replace(temp, path));
    EXPECT_EQ(ReadRaw(path), "new");
    EXPECT_EQ(ReadRaw(temp), "newer");

    // The folder sync comes after the rename: its failure is reported, the rename stands.
    AtomicFile::InjectFailure(AtomicFile::Step::SyncFolder);
    engine::IoResult r = AtomicFile::Replace(temp, path);
    EXPECT_FALSE(r.ok);
    // The message tells a failed sync from a failed rename, which matters because the file has
    // changed in one case and not in the other.
    EXPECT_NE(r.error.find("sync"), std::string::npos) << r.error;
    EXPECT_EQ(ReadRaw(path), "newer");
}

// A write that only renames is lost with the next power cut: every kind of
// write must reach the disk for the file, the folder entry, or both.
TEST_F(AtomicFileTest, EveryDurableWriteSyncsTheFileAndItsFolder) {
    auto path = dir / "save.dat";
    auto temp = dir / "temp.dat";
    // One way of writing, with the number of file and folder syncs it must add.
    struct Case {
        const char* what;
        std::function<engine::IoResult()> write;
        uint64_t files;
        uint64_t folders;
    };
    // The order matters: the second case needs the file made by the first, and the last one moves
    // the temp file left by the two before it. Writing in place syncs the file and Replace the
    // folder, so the pair together reaches the same 1 and 1 as a single Write.
    const Case cases[] = {
        {"new file", [&] { return AtomicFile::Write(path, std::string_view("one")); }, 1, 1},
        {"over an old file", [&] { return AtomicFile::Write(path, std::string_view("two")); }, 1,
         1},
        {"in pieces",
         [&] {
             engine::InPlaceStream s(temp);
             engine::IoResult r = s.Open();
             // Once r has failed, the later calls are skipped and the first error is what comes
             // back.
             r = r ? s.Append(engine::AsBytes("pie")) : r;
             r = r ? s.Append(engine::AsBytes("ces")) : r;
             return r ? s.Finish() : r;
         },
         1, 0},
        {"in place", [&] { return AtomicFile::WriteInPlace(temp, std::string_view("three")); }, 1,
         0},
        {"replace", [&] { return AtomicFile::Replace(temp, path); }, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counters keep running across writes, so only the difference counts.
        AtomicFile::SyncCounts before = AtomicFile::Syncs();
        ASSERT_TRUE(c.write());
        AtomicFile::SyncCounts after = AtomicFile::Syncs();
        EXPECT_EQ(after.files - before.files, c.files);
        EXPECT_EQ(after.folders - before.folders, c.folders);
    }
    EXPECT_EQ(ReadRaw(path), "three");
}

TEST_F(AtomicFileTest, WriteInPlaceTruncatesAndAFailureLeavesNoHalfFile) {
    auto path = dir / "TempSave.dat";
    ASSERT_TRUE(AtomicFile::WriteInPlace(path, std::string_view("a long first version")));
    ASSERT_TRUE(AtomicFile::WriteInPlace(path, std::string_view("short")));
    EXPECT_EQ(ReadRaw(path), "short");
    // Not opened: the file stays as it was. Opened: the unfinished file goes.
    const std::pair<AtomicFile::Step, bool> cases[] = {{AtomicFile::Step::Create, true},
                                                       {AtomicFile::Step::Write, false},
                                                       {AtomicFile::Step::Sync, false}};
    for (auto [step, kept] : cases) {
        SCOPED_TRACE(static_cast<int>(step));
        // Written afresh for each case, since a failure after opening has removed the file.
        ASSERT_TRUE(AtomicFile::WriteInPlace(path, std::string_view("short")));
        AtomicFile::InjectFailure(step);
        engine::IoResult r = AtomicFile::WriteInPlace(path, std::string_view("unfinished"));
        AtomicFile::InjectFailure(AtomicFile::Step::None);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(std::filesystem::exists(path), kept);
        if (kept) {
            EXPECT_EQ(ReadRaw(path), "short");
        }
    }
}

// A file written in pieces under its own name: whatever step fails, or if it is
// dropped unfinished, no half file is left under that name.
TEST_F(AtomicFileTest, InPlaceStreamWritesPiecesAndLeavesNoHalfFile) {
    auto path = dir / "TempSave.dat";
    // Writes a four-byte placeholder with the first piece and fills it in at the end, as for a
    // header known only once the rest is written. That makes three Write steps in a row: two
    // appends and one WriteAt.
    auto write = [&](engine::InPlaceStream& s) {
        engine::IoResult r = s.Open();
        for (std::string_view piece : {"____ and the rest", ", then more"}) {
            if (r) {
                r = s.Append(engine::AsBytes(piece));
            }
        }
        if (r) {
            r = s.WriteAt(0, engine::AsBytes("head"));
        }
        return r ? s.Finish() : r;
    };
    {
        engine::InPlaceStream s(path);
        ASSERT_TRUE(write(s));
        // 17 + 11 bytes; the WriteAt at 0 overwrites and adds nothing.
        EXPECT_EQ(s.Size(), 28u);
    }
    EXPECT_EQ(ReadRaw(path), "head and the rest, then more") << "a finished file stays";

    struct Case {
        const char* what;
        AtomicFile::Step step;
        // How many times the step succeeds before it fails: 2 lets both appends through and stops
        // the WriteAt.
        int passes;
    };
    const Case cases[] = {{"create", AtomicFile::Step::Create, 0},
                          {"first piece", AtomicFile::Step::Write, 0},
                          {"second piece", AtomicFile::Step::Write, 1},
                          {"the piece written last at the start", AtomicFile::Step::Write, 2},
                          {"sync", AtomicFile::Step::Sync, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AtomicFile::InjectFailure(c.step, 0, c.passes);
        engine::InPlaceStream s(path);
        engine::IoResult r = write(s);
        AtomicFile::InjectFailure(AtomicFile::Step::None);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
        // Not opened, the earlier file is as it was; opened, it was truncated and goes.
        EXPECT_EQ(std::filesystem::exists(path), c.step == AtomicFile::Step::Create);
        // Uses the same stream object again, and also puts a finished file back for the next case.
        ASSERT_TRUE(write(s)) << "a stream opens again after a failure";
    }

    // Past what was written, and dropped unfinished.
    {
        engine::InPlaceStream s(path);
        ASSERT_TRUE(s.Open());
        ASSERT_TRUE(s.Append(engine::AsBytes("abc")));
        // Three bytes are written, and two more from offset 2 would end at 4. WriteAt may not
        // extend the file, and its failure removes the file while the stream is still alive.
        EXPECT_FALSE(s.WriteAt(2, engine::AsBytes("xy")));
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_FALSE(s.Append(engine::AsBytes("d"))) << "a failed stream takes no more";
    }
    {
        engine::InPlaceStream s(path);
        // Finish is never called, so leaving the scope has to remove the file.
        ASSERT_TRUE(s.Open());
        ASSERT_TRUE(s.Append(engine::AsBytes("unfinished")));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(FilesIn(dir.Path()), 0u);
}

TEST_F(AtomicFileTest, RealFailureIsReportedNotSwallowed) {
    // A folder sits where the file should go: rename cannot replace it.
    std::filesystem::create_directories(dir / "taken");
    engine::IoResult r = AtomicFile::Write(dir / "taken", std::string_view("x"));
    EXPECT_FALSE(r.ok);
    // The failure here is a real one from the file system, and the folder in the way must survive
    // it.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken"));
}

TEST_F(AtomicFileTest, DataFolderRefusesPathsOutsideIt) {
    engine::DataFolder data(dir / "data");
    ASSERT_TRUE(data.Ensure());
    EXPECT_TRUE(data.Write("Versions.json", std::string_view("{}")));
    EXPECT_TRUE(data.Exists("Versions.json"));
    EXPECT_EQ(data.Read("Versions.json").Text(), "{}");

    // The first three would leave the folder. The others are refused for their form: an empty
    // name, an empty or dot segment, and a backslash.
    for (const char* bad : {"../x", "a/../../x", "/etc/passwd", "", "a//b", "./a", "a\\b"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(data.PathOf(bad).has_value());
        EXPECT_FALSE(data.Write(bad, std::string_view("x")).ok);
        EXPECT_FALSE(data.Read(bad).ok);
    }
    // From dir/data, both "../x" and "a/../../x" lead to this path, so nothing may have been
    // written there.
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
    // Subfolders are allowed, and the file need not exist for its path to be given.
    EXPECT_TRUE(data.PathOf("bundles/a_1.bundle").has_value());
}

TEST_F(AtomicFileTest, DataFolderReadTellsMissingFromPresent) {
    engine::DataFolder data(dir.Path());
    engine::ReadResult missing = data.Read("nothing.json");
    EXPECT_FALSE(missing.ok);
    // The separate flag lets a caller tell a file that was never written from one that could not
    // be read.
    EXPECT_TRUE(missing.missing);
    ASSERT_TRUE(data.Write("x.json", std::string_view("1")));
    ASSERT_TRUE(data.Remove("x.json"));
    EXPECT_FALSE(data.Exists("x.json"));
    EXPECT_TRUE(data.Remove("x.json")) << "removing what is not there is fine";
}

}  // namespace

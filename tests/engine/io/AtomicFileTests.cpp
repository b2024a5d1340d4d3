#include "engine/io/AtomicFile.h"

#include "engine/io/DataFolder.h"
#include "tests/engine/io/IoTestUtil.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::AtomicFile;
using iotest::ReadRaw;
using iotest::TempDir;
using iotest::WriteRaw;

class AtomicFileTest : public ::testing::Test {
protected:
    void TearDown() override { AtomicFile::InjectFailure(AtomicFile::Step::None); }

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
    auto path = dir / "sub/folder/save.dat";
    ASSERT_TRUE(AtomicFile::Write(path, std::string_view("first")));
    EXPECT_EQ(ReadRaw(path), "first");
    ASSERT_TRUE(AtomicFile::Write(path, std::string_view("second, longer")));
    EXPECT_EQ(ReadRaw(path), "second, longer");
    ASSERT_TRUE(AtomicFile::Write(path, std::string_view("")));
    EXPECT_EQ(ReadRaw(path), "");
    EXPECT_EQ(FilesIn(path.parent_path()), 1u) << "no temporary file may be left behind";
}

TEST_F(AtomicFileTest, InjectedFailureAtEachStepKeepsOldFile) {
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
    EXPECT_TRUE(AtomicFile::Write(path, std::string_view("new contents")));
    EXPECT_EQ(ReadRaw(path), "new contents");
}

TEST_F(AtomicFileTest, FolderSyncFailureIsReportedAfterTheRename) {
    auto path = dir / "save.dat";
    WriteRaw(path, "old");
    AtomicFile::InjectFailure(AtomicFile::Step::SyncFolder);
    engine::IoResult r = AtomicFile::Write(path, std::string_view("new"));
    EXPECT_FALSE(r.ok) << "durability was not reached, the caller must hear of it";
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
    EXPECT_NE(r.error.find("sync"), std::string::npos) << r.error;
    EXPECT_EQ(ReadRaw(path), "newer");
}

// A write that only renames is lost with the next power cut: every kind of
// write must reach the disk for the file, the folder entry, or both.
TEST_F(AtomicFileTest, EveryDurableWriteSyncsTheFileAndItsFolder) {
    auto path = dir / "save.dat";
    auto temp = dir / "temp.dat";
    struct Case {
        const char* what;
        std::function<engine::IoResult()> write;
        uint64_t files;
        uint64_t folders;
    };
    const Case cases[] = {
        {"new file", [&] { return AtomicFile::Write(path, std::string_view("one")); }, 1, 1},
        {"over an old file", [&] { return AtomicFile::Write(path, std::string_view("two")); }, 1,
         1},
        {"in place", [&] { return AtomicFile::WriteInPlace(temp, std::string_view("three")); }, 1,
         0},
        {"replace", [&] { return AtomicFile::Replace(temp, path); }, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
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

TEST_F(AtomicFileTest, RealFailureIsReportedNotSwallowed) {
    // A folder sits where the file should go: rename cannot replace it.
    std::filesystem::create_directories(dir / "taken");
    engine::IoResult r = AtomicFile::Write(dir / "taken", std::string_view("x"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken"));
}

TEST_F(AtomicFileTest, DataFolderRefusesPathsOutsideIt) {
    engine::DataFolder data(dir / "data");
    ASSERT_TRUE(data.Ensure());
    EXPECT_TRUE(data.Write("Versions.json", std::string_view("{}")));
    EXPECT_TRUE(data.Exists("Versions.json"));
    EXPECT_EQ(data.Read("Versions.json").Text(), "{}");

    for (const char* bad : {"../x", "a/../../x", "/etc/passwd", "", "a//b", "./a", "a\\b"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(data.PathOf(bad).has_value());
        EXPECT_FALSE(data.Write(bad, std::string_view("x")).ok);
        EXPECT_FALSE(data.Read(bad).ok);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
    EXPECT_TRUE(data.PathOf("bundles/a_1.bundle").has_value());
}

TEST_F(AtomicFileTest, DataFolderReadTellsMissingFromPresent) {
    engine::DataFolder data(dir.Path());
    engine::ReadResult missing = data.Read("nothing.json");
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.missing);
    ASSERT_TRUE(data.Write("x.json", std::string_view("1")));
    ASSERT_TRUE(data.Remove("x.json"));
    EXPECT_FALSE(data.Exists("x.json"));
    EXPECT_TRUE(data.Remove("x.json")) << "removing what is not there is fine";
}

}  // namespace

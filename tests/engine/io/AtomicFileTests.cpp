#include "engine/io/AtomicFile.h"

#include "engine/io/DataFolder.h"
#include "tests/engine/io/IoTestUtil.h"

#include <gtest/gtest.h>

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

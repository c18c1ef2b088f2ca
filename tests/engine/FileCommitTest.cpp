#include "engine/CFileAccess.h"
#include "engine/CFileCommit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempDataFolder.h"

namespace
{
using Bytes = std::vector<u8>;

// Records what the save asks of it, and can refuse either step.
class CRecordingCommit : public CFileCommit
{
public:
    bool Flush(std::FILE* f) override
    {
        steps.push_back("flush");
        return !failFlush && CFileCommit::Flush(f);
    }
    bool Replace(const char* temp, const char* path) override
    {
        steps.push_back(std::string("replace ") + temp + " " + path);
        return !failReplace && CFileCommit::Replace(temp, path);
    }

    std::vector<std::string> steps;
    bool failFlush = false;
    bool failReplace = false;
};

struct FileCommitTest : ::testing::Test
{
    CTempDataFolder folder;
    CRecordingCommit commit;
    CFileAccess files;

    FileCommitTest() { SetFileCommit(&commit); }
    ~FileCommitTest() override { SetFileCommit(nullptr); }
};
}  // namespace

// The bytes go to "NAME.tmp", which is flushed, closed and then put in place.
TEST_F(FileCommitTest, SaveWritesATemporaryFileThenReplacesTheOld)
{
    ASSERT_TRUE(folder.WriteRaw("game.cfg", {1, 2, 3}));
    files.SetKey(0x0F);
    const u8 bytes[] = {0x10, 0x20};
    ASSERT_TRUE(files.Write("game.cfg", bytes, 2));
    const std::string path = files.BuildPath("game.cfg");
    EXPECT_EQ(commit.steps, (std::vector<std::string>{"flush", "replace " + path + ".tmp " + path}));
    EXPECT_EQ(folder.ReadRaw("game.cfg"), (Bytes{0x1F, 0x2F}));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("game.cfg.tmp")));
}

// A failed flush or rename leaves the player's file as it was and no
// temporary file behind.
TEST_F(FileCommitTest, AFailedCommitKeepsTheOldFile)
{
    for (const bool flushFails : {true, false})
    {
        ASSERT_TRUE(folder.WriteRaw("game.cfg", {1, 2, 3}));
        commit.failFlush = flushFails;
        commit.failReplace = !flushFails;
        commit.steps.clear();
        const u8 bytes[] = {9};
        EXPECT_FALSE(files.Write("game.cfg", bytes, 1));
        EXPECT_EQ(commit.steps.size(), flushFails ? 1u : 2u);
        EXPECT_EQ(folder.ReadRaw("game.cfg"), (Bytes{1, 2, 3}));
        EXPECT_FALSE(std::filesystem::exists(folder.Path("game.cfg.tmp")));
    }
}

TEST(FileCommit, NullBringsBackThePortableDefault)
{
    CFileCommit& portable = FileCommit();
    CFileCommit other;
    SetFileCommit(&other);
    EXPECT_EQ(&FileCommit(), &other);
    SetFileCommit(nullptr);
    EXPECT_EQ(&FileCommit(), &portable);
}

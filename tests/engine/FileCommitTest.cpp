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
        return !failReplace && CFileCommit::Replace(temp, path) && !failAfterReplace;
    }

    std::vector<std::string> steps;
    bool failFlush = false;
    bool failReplace = false;
    bool failAfterReplace = false;  // the file is put in place, then the step reports failure
};

struct FileCommitTest : ::testing::Test
{
    CTempDataFolder folder;
    CRecordingCommit commit;
    CFileAccess files;

    FileCommitTest() { SetFileCommit(&commit); }
    ~FileCommitTest() override { SetFileCommit(nullptr); }
};

// 5000 zero bytes but one, at 4500: in the second chunk the compare reads.
Bytes Saved5000()
{
    Bytes bytes(5000, 0x00);
    bytes[4500] = 0x01;
    return bytes;
}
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

// A save of exactly the bytes the file holds (after scrambling) leaves it
// alone; any difference, a missing file included, goes through the commit.
TEST_F(FileCommitTest, OnlyAChangedFileIsWrittenAgain)
{
    struct SCase
    {
        const char* what;
        Bytes before;  // on disk, scrambled; empty: no file
        bool exists;
        Bytes saved;  // plain
        bool written;
    };
    const SCase cases[] = {
        {"the same bytes", {0x1F, 0x2F, 0x3F}, true, {0x10, 0x20, 0x30}, false},
        {"the same empty file", {}, true, {}, false},
        {"one byte changed", {0x1F, 0x2F, 0x3F}, true, {0x10, 0x21, 0x30}, true},
        {"the old file longer", {0x1F, 0x2F, 0x3F, 0x4F}, true, {0x10, 0x20, 0x30}, true},
        {"the old file shorter", {0x1F, 0x2F}, true, {0x10, 0x20, 0x30}, true},
        {"the bytes unscrambled on disk", {0x10, 0x20, 0x30}, true, {0x10, 0x20, 0x30}, true},
        {"no file", {}, false, {}, true},
        {"a change past the first 4096 bytes", Bytes(5000, 0x0F), true, Saved5000(), true},
        {"5000 bytes the same", Bytes(5000, 0x0F), true, Bytes(5000, 0x00), false},
    };
    files.SetKey(0x0F);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(folder.Path("game.cfg"));
        if (c.exists)
        {
            ASSERT_TRUE(folder.WriteRaw("game.cfg", c.before));
        }
        commit.steps.clear();
        EXPECT_TRUE(files.Write("game.cfg", c.saved.data(), static_cast<u32>(c.saved.size())));
        EXPECT_EQ(commit.steps.size(), c.written ? 2u : 0u);
        Bytes expected = c.saved;
        for (u8& b : expected)
        {
            b ^= 0x0F;
        }
        EXPECT_EQ(folder.ReadRaw("game.cfg"), expected);
    }
}

// A commit that failed after putting the file in place leaves the new bytes
// there, perhaps not on the disk: saving them again writes them again, and
// only a save after that one succeeded is skipped.
TEST_F(FileCommitTest, ASaveThatFailedIsNotSkippedWhenRetried)
{
    ASSERT_TRUE(folder.WriteRaw("game.cfg", {1, 2, 3}));
    const u8 bytes[] = {9};
    commit.failAfterReplace = true;
    EXPECT_FALSE(files.Write("game.cfg", bytes, 1));
    ASSERT_EQ(folder.ReadRaw("game.cfg"), (Bytes{9}));
    commit.failAfterReplace = false;
    for (const size_t steps : {2u, 0u})
    {
        commit.steps.clear();
        EXPECT_TRUE(files.Write("game.cfg", bytes, 1));
        EXPECT_EQ(commit.steps.size(), steps);
    }
    EXPECT_EQ(folder.ReadRaw("game.cfg"), (Bytes{9}));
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

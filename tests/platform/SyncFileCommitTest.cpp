/*
 * Checks that a save through CFileAccess with a CSyncFileCommit installed replaces an existing
 * file's bytes, fails for a folder that does not exist, and leaves no "game.cfg.tmp" file behind.
 */
#include "platform/CSyncFileCommit.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/CFileAccess.h"
#include "tests/support/TempDataFolder.h"

// The program's commit: the same save, with the bytes synced before the rename.
TEST(SyncFileCommit, SavesThroughTheDisk)
{
    CTempDataFolder folder;
    ASSERT_TRUE(folder.WriteRaw("game.cfg", {1, 2, 3}));
    CSyncFileCommit commit;
    SetFileCommit(&commit);
    CFileAccess files;
    const u8 bytes[] = {7, 8, 9, 10};
    EXPECT_TRUE(files.Write("game.cfg", bytes, 4));
    EXPECT_FALSE(files.Write("no/such/folder/x.dat", bytes, 1));
    // The commit is a local, so it is taken out of the global setting before the test ends and no
    // later file write can reach it after it is destroyed.
    SetFileCommit(nullptr);
    EXPECT_EQ(folder.ReadRaw("game.cfg"), (std::vector<u8>{7, 8, 9, 10}));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("game.cfg.tmp")));
}

// zarnix-replay --level N on mkdemo's data, run as a user would: the first
// level is entered and played for the frames asked for, a level the data
// does not have is reported and ends the run, a bad level number is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "engine/ByteStream.h"
#include "engine/CPakFile.h"
#include "platform/Process.h"
#include "tests/support/BuiltPrograms.h"
#include "tests/support/TempDataFolder.h"

namespace fs = std::filesystem;

namespace
{
struct SRun
{
    int status = -1;
    std::string output;
};

class ZarnixReplayLevel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string mkdemo = BuiltProgram("tools/mkdemo");
        m_replay = BuiltProgram("tools/zarnix-replay");
        ASSERT_FALSE(mkdemo.empty()) << "mkdemo is not built";
        ASSERT_FALSE(m_replay.empty()) << "zarnix-replay is not built";
        m_dir = m_folder.Dir();
        ASSERT_FALSE(m_dir.empty());
        fs::create_directories(m_dir / "data");
        fs::create_directories(m_dir / "shots");
        std::string output;
        ASSERT_EQ(RunCommand("'" + mkdemo + "' '" + (m_dir / "data").string() + "' 2>&1", &output), 0)
            << output;
        // The game keeps its profile here.
        setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
    }
    // Takes the named entry out of the package's directory (its name hash
    // no longer matches), as if the data had never held it.
    void DropEntry(const char* name)
    {
        std::vector<u8> pak = m_folder.ReadRaw("data/data.pak");
        ASSERT_GE(pak.size(), CPakFile::kDirectoryOffset);
        const u32 count = LoadU32(pak.data() + CPakFile::kCountOffset);
        bool dropped = false;
        for (u32 i = 0; i < count; ++i)
        {
            const size_t at = CPakFile::kDirectoryOffset + static_cast<size_t>(i) * CPakFile::kEntrySize;
            ASSERT_LE(at + 4, pak.size());
            u8* hash = pak.data() + at;  // stored xor the directory key
            u8 plain[4];
            for (int b = 0; b < 4; ++b)
                plain[b] = static_cast<u8>(hash[b] ^ CPakFile::kKey);
            if (LoadU32(plain) == CPakFile::HashName(name))
            {
                hash[0] = static_cast<u8>(hash[0] ^ 1);
                dropped = true;
            }
        }
        ASSERT_TRUE(dropped) << name;
        ASSERT_TRUE(m_folder.WriteRaw("data/data.pak", pak));
    }
    // Standard error joins the output.
    SRun Replay(const std::string& args) const
    {
        SRun run;
        run.status = RunCommand(
            "'" + m_replay + "' --data '" + (m_dir / "data").string() + "' " + args + " 2>&1", &run.output);
        return run;
    }

    CTempFolder m_folder;
    fs::path m_dir;
    std::string m_replay;
};
}  // namespace

TEST_F(ZarnixReplayLevel, TheFirstLevelRunsTheFramesAskedForAndIsCaptured)
{
    const std::string args =
        "--seed 7 --frames 120 --level 0 --capture-every 50 --out " + (m_dir / "shots").string();
    const SRun first = Replay(args);
    ASSERT_EQ(first.status, 0) << first.output;
    const std::regex line("frames=120 hash=([0-9a-f]{16}) ms_per_frame=[0-9]+\\.[0-9]+\n");
    std::smatch a;
    ASSERT_TRUE(std::regex_match(first.output, a, line)) << first.output;
    // Frames 0, 50 and 100.
    EXPECT_TRUE(fs::exists(m_dir / "shots" / "screen0002.bmp"));
    EXPECT_FALSE(fs::exists(m_dir / "shots" / "screen0003.bmp"));
    // The same seed plays the same level.
    const SRun second = Replay(args);
    std::smatch b;
    ASSERT_TRUE(std::regex_match(second.output, b, line)) << second.output;
    EXPECT_EQ(a[1].str(), b[1].str());
}

TEST_F(ZarnixReplayLevel, ALevelTheDataLacksIsReportedAndRefusedNumbersStopAtOnce)
{
    // The demo has levels 0..7; with level 5's file gone from the package,
    // level 5 is entered from a new game's level 0 and cannot be read.
    DropEntry("tdemo.lvl005.dat");
    const SRun missing = Replay("--seed 1 --frames 20 --level 5");
    EXPECT_EQ(missing.status, 1) << missing.output;
    EXPECT_NE(missing.output.find("level 5 could not be read"), std::string::npos) << missing.output;
    for (const char* bad : {"--level 8", "--level -1", "--level x", "--level"})
    {
        const SRun refused = Replay(std::string("--seed 1 --frames 1 ") + bad);
        EXPECT_EQ(refused.status, 2) << bad << ": " << refused.output;
        EXPECT_NE(refused.output.find("usage:"), std::string::npos) << bad;
    }
}

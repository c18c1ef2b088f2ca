#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "tools/writers/PakWriter.h"
#include "tools/writers/PicWriter.h"

namespace fs = std::filesystem;

namespace
{
struct SRun
{
    int status = -1;
    std::string output;
};

// Runs a command line through the shell; standard error joins the output.
SRun RunProgram(const std::string& command)
{
    SRun run;
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
    {
        return run;
    }
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, pipe) != nullptr)
    {
        run.output += chunk;
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class ProgramTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // CTest names the build folder; run by hand, the test program sits in
        // its tests/ folder.
        const char* build = std::getenv("ZARNIX_BUILD_DIR");
        std::error_code ec;
        build_ = build != nullptr ? std::string(build)
                                  : fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path().string();
        ASSERT_TRUE(fs::exists(build_ + "/host/zarnix")) << "no programs under " << build_;
        folder_ = fs::temp_directory_path() / ("zarnix-program-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "data");
        fs::create_directories(folder_ / "empty");
        CPakWriter pak;
        std::string error;
        ASSERT_TRUE(pak.Add("loading.pic", WritePic(MakeLoadingPicture()), 2, &error)) << error;
        ASSERT_TRUE(pak.WriteFile((folder_ / "data" / "data.pak").string(), &error)) << error;
        // The programs see no display and keep their profile here.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    }
    void TearDown() override
    {
        if (!folder_.empty())
        {
            fs::remove_all(folder_);
        }
    }

    std::string Zarnix(const std::string& args) const { return build_ + "/host/zarnix " + args; }
    std::string Replay(const std::string& args) const { return build_ + "/tools/zarnix-replay " + args; }

    std::string build_;
    fs::path folder_;
};
}  // namespace

TEST_F(ProgramTest, RunsAFewFramesInEachModeAndSavesTheSettings)
{
    for (const char* mode : {"1", "3", "0"})
    {
        fs::remove(folder_ / "data" / "game.cfg");
        const SRun run = RunProgram(Zarnix("--data " + (folder_ / "data").string() + " --mode " + mode + " --frames 3"));
        EXPECT_EQ(run.status, 0) << "mode " << mode << ": " << run.output;
        EXPECT_TRUE(fs::exists(folder_ / "data" / "game.cfg")) << "mode " << mode;
    }
}

TEST_F(ProgramTest, MissingPackageEndsWithTheMessageAndWritesNoSettings)
{
    const SRun run = RunProgram(Zarnix("--data " + (folder_ / "empty").string() + " --mode 1 --frames 3"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("Game files are corrupted.\nPlease reinstall the game."), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(folder_ / "empty" / "game.cfg"));
    EXPECT_EQ(RunProgram(Zarnix("--mode 9")).status, 2);
}

TEST_F(ProgramTest, ReplayIsTheSameOnEveryRun)
{
    const std::string args = "--data " + (folder_ / "data").string() + " --seed 1234 --frames 40 --capture-every 16 --out " +
                             folder_.string();
    const SRun first = RunProgram(Replay(args));
    const SRun second = RunProgram(Replay(args));
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_EQ(second.status, 0) << second.output;
    const std::regex line("frames=40 hash=([0-9a-f]{16}) ms_per_frame=[0-9]+\\.[0-9]+\n");
    std::smatch a, b;
    ASSERT_TRUE(std::regex_match(first.output, a, line)) << first.output;
    ASSERT_TRUE(std::regex_match(second.output, b, line)) << second.output;
    EXPECT_EQ(a[1].str(), b[1].str());
    // Frames 0, 16 and 32 were captured, view only.
    EXPECT_EQ(fs::file_size(folder_ / "screen0000.bmp"), 276534u);
    EXPECT_TRUE(fs::exists(folder_ / "screen0002.bmp"));
    EXPECT_FALSE(fs::exists(folder_ / "screen0003.bmp"));
    EXPECT_EQ(RunProgram(Replay("--data x")).status, 2);
}

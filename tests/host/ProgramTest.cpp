/*
 * Starts the built programs as child processes through the shell and checks what they leave
 * behind: the exit status, the printed text and the files written. The fixture builds a fresh
 * folder for each test, with a package in "data" holding a loading picture and the demo menu
 * scene, and a package-less "empty" folder. It also points XDG_CONFIG_HOME into that folder, so no
 * run reads or writes the user's own profile. The tests expect status 0 on success, 1 when a
 * needed file cannot be opened and 2 when the command line is refused.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "platform/Process.h"
#include "tests/support/BuiltPrograms.h"
#include "tests/support/TempDataFolder.h"
#include "tools/demo/DemoLoadingPicture.h"
#include "tools/demo/PreviewScene.h"
#include "tools/writers/PakWriter.h"
#include "tools/writers/PicWriter.h"

namespace fs = std::filesystem;

namespace
{
// Result of one shell run; status stays -1 unless RunCommand sets it.
struct SRun
{
    int status = -1;
    std::string output;
};

// Runs a command line through the shell; standard error joins the output.
SRun RunProgram(const std::string& command)
{
    SRun run;
    // The redirection is appended to the whole command, so messages a program prints on standard
    // error are searched along with its normal output.
    run.status = RunCommand(command + " 2>&1", &run.output);
    return run;
}

class ProgramTest : public testing::Test
{
protected:
    // Each step asserts, so a missing build or folder stops the test before any program is
    // started.
    void SetUp() override
    {
        // An empty path means the program was not found in the build folder.
        m_zarnix = BuiltProgram("host/zarnix");
        ASSERT_FALSE(m_zarnix.empty()) << "zarnix is not built";
        m_folder = m_scratch.Dir();
        ASSERT_FALSE(m_folder.empty());
        // "data" receives the package below; "empty" is left without one for the missing-package
        // tests.
        fs::create_directories(m_folder / "data");
        fs::create_directories(m_folder / "empty");
        CPakWriter pak;
        std::string error;
        ASSERT_TRUE(pak.Add("loading.pic", WritePic(MakeLoadingPicture()), 2, &error)) << error;
        // Each demo entry is a name and its bytes, packed beside the loading picture.
        for (const DemoEntry& e : MakeDemoMenuScene())
            ASSERT_TRUE(pak.Add(e.first, e.second, 2, &error)) << error;
        ASSERT_TRUE(pak.WriteFile((m_folder / "data" / "data.pak").string(), &error)) << error;
        // The programs (with SDL's dummy drivers) keep their profile here.
        setenv("XDG_CONFIG_HOME", (m_folder / "config").c_str(), 1);
    }

    // The program path is single-quoted for the shell; args are appended as given.
    std::string Zarnix(const std::string& args) const { return "'" + m_zarnix + "' " + args; }
    std::string Replay(const std::string& args) const
    {
        // The replay tool's path is looked up again on every call.
        return "'" + BuiltProgram("tools/zarnix-replay") + "' " + args;
    }

    std::string m_zarnix;
    CTempFolder m_scratch;
    fs::path m_folder;
};
}  // namespace

TEST_F(ProgramTest, RunsAFewFramesInEachModeAndSavesTheSettings)
{
    for (const char* mode : {"1", "3", "0"})
    {
        // Removing the settings file first means its presence afterwards proves that this run, for
        // this mode, wrote it.
        fs::remove(m_folder / "data" / "game.cfg");
        const SRun run =
            RunProgram(Zarnix("--data " + (m_folder / "data").string() + " --mode " + mode + " --frames 3"));
        EXPECT_EQ(run.status, 0) << "mode " << mode << ": " << run.output;
        EXPECT_TRUE(fs::exists(m_folder / "data" / "game.cfg")) << "mode " << mode;
    }
}

// The launcher can have no window on SDL's dummy driver: without --mode the
// program goes on at the remembered zoom instead of waiting for a choice.
TEST_F(ProgramTest, WithoutModeTheDummyDriverSkipsTheLauncher)
{
    // The variable set in front of the command applies to that child process only.
    const SRun run = RunProgram("SDL_VIDEODRIVER=dummy " +
                                Zarnix("--data " + (m_folder / "data").string() + " --frames 3"));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::exists(m_folder / "data" / "game.cfg"));
}

TEST_F(ProgramTest, MissingPackageEndsWithTheMessageAndWritesNoSettings)
{
    const SRun run = RunProgram(Zarnix("--data " + (m_folder / "empty").string() + " --mode 1 --frames 3"));
    EXPECT_EQ(run.status, 1);
    // The player's message is checked word for word, line break included.
    EXPECT_NE(run.output.find("Game files are corrupted.\nPlease reinstall the game."), std::string::npos)
        << run.output;
    // Whoever started the program also learns which file is missing where.
    EXPECT_NE(run.output.find("zarnix: cannot open \"data.pak\" in " + (m_folder / "empty").string() + "\n"),
              std::string::npos)
        << run.output;
    // A run that fails on its data must leave no settings file behind.
    EXPECT_FALSE(fs::exists(m_folder / "empty" / "game.cfg"));
    // No data folder is named here; an unacceptable --mode value alone is enough for status 2.
    EXPECT_EQ(RunProgram(Zarnix("--mode 9")).status, 2);
}

// Without --data the working folder is the data folder, named in full.
TEST_F(ProgramTest, MissingPackageInTheWorkingFolderIsNamedInFull)
{
    // The canonical path is the full, resolved form that the program is expected to name.
    const fs::path empty = fs::canonical(m_folder / "empty");
    const SRun run = RunProgram("cd '" + empty.string() + "' && " + Zarnix("--mode 1 --frames 3"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("zarnix: cannot open \"data.pak\" in " + empty.string() + "\n"),
              std::string::npos)
        << run.output;
}

TEST_F(ProgramTest, HelpPrintsTheUsage)
{
    std::string out;
    // Standard error goes to /dev/null, so out holds only standard output.
    EXPECT_EQ(RunCommand(Zarnix("--help 2>/dev/null"), &out), 0);
    // rfind with position 0 returns 0 only when the usage line is a prefix of the output.
    EXPECT_EQ(out.rfind("usage: zarnix [--data DIR] [--mode N] [--frames N] [--stats]\n", 0), 0u) << out;
    EXPECT_NE(out.find("--help"), std::string::npos) << out;
}

// Every program we ship answers --help the same way, wherever it stands on
// the line and whatever else is there (even options it does not know, or
// values it would refuse): the usage on standard output, naming --help,
// nothing on standard error, status 0, and nothing done (no file written in
// the working folder, no window, no data read).
TEST(Programs, HelpIsAnsweredWhateverElseIsOnTheLine)
{
    const struct
    {
        const char* path;  // in the build folder
        const char* name;
    } programs[] = {
        {"host/zarnix", "zarnix"},
        {"tools/zarnix-replay", "zarnix-replay"},
        {"tools/zarnix-preview", "zarnix-preview"},
        {"tools/zarnix-render", "zarnix-render"},
        {"tools/zpak", "zpak"},
        {"tools/mkdemo", "mkdemo"},
        {"tools/mksplash", "mksplash"},
        {"tests/mkseeds", "mkseeds"},
    };
    // Each line places --help among unknown options, refused values or a missing value (as in
    // "--data --help"); every one must still produce the usage.
    const char* const lines[] = {
        "--help",
        "--no-such-option --help",
        "--help --no-such-option",
        "--mode 9 --help",
        "--data --help",
        "out --frames -1 --level 99 --help",
        "pack out.pak --method 7 --help",
        "list --help",
    };
    CTempFolder scratch;
    ASSERT_FALSE(scratch.Dir().empty());
    // The working folder is emptied and remade before each run, so anything found in it afterwards
    // was written by that run.
    const fs::path work = fs::path(scratch.Dir()) / "work";
    // The error file sits outside the working folder, so redirecting standard error never counts
    // as a file the program wrote.
    const fs::path errors = fs::path(scratch.Dir()) / "stderr.txt";
    setenv("XDG_CONFIG_HOME", (fs::path(scratch.Dir()) / "config").c_str(), 1);
    for (const auto& program : programs)
    {
        const std::string path = BuiltProgram(program.path);
        ASSERT_FALSE(path.empty()) << program.path << " is not built";
        // For example "usage: zpak " must start the output of tools/zpak.
        const std::string usage = std::string("usage: ") + program.name + " ";
        for (const char* line : lines)
        {
            SCOPED_TRACE(std::string(program.name) + " " + line);
            fs::remove_all(work);
            fs::create_directories(work);
            std::string out;
            // The program runs inside the empty working folder; standard error goes to the file
            // and only standard output is captured.
            const int status = RunCommand("cd '" + work.string() + "' && '" + path + "' " + line + " 2>'" +
                                              errors.string() + "'",
                                          &out);
            EXPECT_EQ(status, 0) << out;
            EXPECT_EQ(out.rfind(usage, 0), 0u) << out;
            EXPECT_NE(out.find(std::string(program.name) + " --help"), std::string::npos) << out;
            // An empty error file means the help answer printed nothing on standard error.
            EXPECT_EQ(fs::file_size(errors), 0u);
            EXPECT_TRUE(fs::is_empty(work)) << "the program did more than answer";
        }
    }
}

// Two runs with the same seed must print the same hash; only the timing field may differ.
TEST_F(ProgramTest, ReplayIsTheSameOnEveryRun)
{
    const std::string args = "--data " + (m_folder / "data").string() +
                             " --seed 1234 --frames 40 --capture-every 16 --out " + m_folder.string();
    const SRun first = RunProgram(Replay(args));
    const SRun second = RunProgram(Replay(args));
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_EQ(second.status, 0) << second.output;
    // regex_match needs the whole output to be this one line, so any extra output fails the test.
    const std::regex line("frames=40 hash=([0-9a-f]{16}) ms_per_frame=[0-9]+\\.[0-9]+\n");
    std::smatch a, b;
    ASSERT_TRUE(std::regex_match(first.output, a, line)) << first.output;
    ASSERT_TRUE(std::regex_match(second.output, b, line)) << second.output;
    EXPECT_EQ(a[1].str(), b[1].str());
    // Frames 0, 16 and 32 were captured, view only.
    EXPECT_EQ(fs::file_size(m_folder / "screen0000.bmp"), 276534u);
    // With a capture every 16 of 40 frames, frames 0, 16 and 32 give screen0000 to screen0002, and
    // no fourth file appears.
    EXPECT_TRUE(fs::exists(m_folder / "screen0002.bmp"));
    EXPECT_FALSE(fs::exists(m_folder / "screen0003.bmp"));
    EXPECT_EQ(RunProgram(Replay("--data x")).status, 2);
}

TEST_F(ProgramTest, ReplayTakesAKeyScript)
{
    const fs::path keys = m_folder / "keys.txt";
    std::FILE* file = std::fopen(keys.c_str(), "w");
    ASSERT_NE(file, nullptr);
    // Each script line gives a frame, down or up, and a key, either as a number or as vk:CODE; a
    // line starting with # is skipped.
    std::fputs("# fire held, then left by its host key\n2 down 20\n5 down vk:37\n9 up vk:37\n12 up 20\n",
               file);
    std::fclose(file);
    const std::string args =
        "--data " + (m_folder / "data").string() + " --seed 99 --frames 15 --keys " + keys.string();
    const SRun first = RunProgram(Replay(args));
    const SRun second = RunProgram(Replay(args));
    ASSERT_EQ(first.status, 0) << first.output;
    // Frames and hash agree; only the timing may differ.
    const auto framesAndHash = [](const std::string& out)
    { return out.substr(0, out.find(" ms_per_frame")); };
    EXPECT_EQ(framesAndHash(first.output).substr(0, 10), "frames=15 ");
    EXPECT_EQ(framesAndHash(first.output), framesAndHash(second.output));
    const fs::path bad = m_folder / "bad.txt";
    file = std::fopen(bad.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("3 sideways 4\n", file);
    std::fclose(file);
    const SRun refused = RunProgram(
        Replay("--data " + (m_folder / "data").string() + " --seed 1 --frames 1 --keys " + bad.string()));
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.output.find("line 1"), std::string::npos) << refused.output;
    // A keys file that cannot be opened ends with status 1, not 2.
    EXPECT_EQ(
        RunProgram(Replay("--data x --seed 1 --frames 1 --keys " + (m_folder / "none.txt").string())).status,
        1);
}

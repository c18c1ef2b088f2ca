// The zarnix-preview program on the demo data, run as a user would.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/Types.h"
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

// Standard error joins the output.
SRun RunProgram(const std::string& program, const std::string& args)
{
    SRun run;
    run.status = RunCommand("'" + program + "' " + args + " 2>&1", &run.output);
    return run;
}

// A capture: the 288 x 320 view as a 24-bit BMP, bottom row first.
struct SCapture
{
    static constexpr int kWidth = 288, kHeight = 320;
    std::vector<u8> bytes;

    bool Fits() const { return bytes.size() == 54u + kWidth * 3u * kHeight; }
    // (r, g, b) of view pixel (x, y) packed as 0xRRGGBB.
    u32 At(int x, int y) const
    {
        const u8* p =
            &bytes[54 + static_cast<size_t>(kHeight - 1 - y) * kWidth * 3 + static_cast<size_t>(x) * 3];
        return static_cast<u32>(p[2]) << 16 | static_cast<u32>(p[1]) << 8 | p[0];
    }
    int Count(int x0, int y0, int x1, int y1, bool (*match)(u32)) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += match(At(x, y));
        return n;
    }
};

// The preview's colours as the capture writes them (RGB565 cut to the top
// bits of each byte): the background 0x0866, flame 0xFB00 and hot 0xFFE0.
constexpr u32 kBackground = 0x080830;
constexpr u32 kFlame = 0xF86000;
constexpr u32 kHot = 0xF8F800;
constexpr u32 kFontGrey = 0x787878;

std::string HashOf(const std::string& output, const char* frames)
{
    const std::regex line(std::string("frames=") + frames + " hash=([0-9a-f]{16})\n");
    std::smatch m;
    return std::regex_match(output, m, line) ? m[1].str() : "";
}

class ZarnixPreview : public testing::Test
{
protected:
    void SetUp() override
    {
        m_tool = BuiltProgram("tools/zarnix-preview");
        ASSERT_FALSE(m_tool.empty()) << "zarnix-preview is not built";
        const std::string mkdemo = BuiltProgram("tools/mkdemo");
        ASSERT_FALSE(mkdemo.empty()) << "mkdemo is not built";
        ASSERT_FALSE(m_folder.Dir().empty());
        m_data = m_folder.Path("data");
        const SRun made = RunProgram(mkdemo, "'" + m_data + "'");
        ASSERT_EQ(made.status, 0) << made.output;
    }
    SCapture Capture(const std::string& out, int number) const
    {
        char name[32];
        std::snprintf(name, sizeof name, "/screen%04d.bmp", number);
        return SCapture{m_folder.ReadRaw(out + name)};
    }

    // Runs the tool twice with the same arguments (40 frames, every 8th
    // captured into out folders "a" and "b"): both end well with one hash and
    // the same five captures. Gives that hash.
    std::string RunTwiceAlike(const std::string& options)
    {
        for (const char* out : {"a", "b"})
            fs::create_directories(m_folder.Path(out));
        const std::string args =
            "--data '" + m_data + "' --frames 40 " + options + " --capture-every 8 --out '";
        const SRun first = RunProgram(m_tool, args + m_folder.Path("a") + "'");
        const SRun second = RunProgram(m_tool, args + m_folder.Path("b") + "'");
        EXPECT_EQ(first.status, 0) << first.output;
        EXPECT_EQ(second.status, 0) << second.output;
        const std::string hash = HashOf(first.output, "40");
        EXPECT_FALSE(hash.empty()) << first.output;
        EXPECT_EQ(HashOf(second.output, "40"), hash);
        // Frames 0, 8, 16, 24 and 32, the same bytes on both runs.
        for (int i = 0; i < 5; ++i)
        {
            const SCapture a = Capture("a", i);
            EXPECT_TRUE(a.Fits()) << i;
            EXPECT_EQ(a.bytes, Capture("b", i).bytes) << i;
        }
        return hash;
    }

    CTempFolder m_folder;
    std::string m_tool, m_data;
};

}  // namespace

TEST_F(ZarnixPreview, SameSeedSameFramesAndTheCapturesShowTheScene)
{
    const std::string hash = RunTwiceAlike("--seed 7");
    ASSERT_FALSE(HasFailure());
    EXPECT_FALSE(fs::exists(m_folder.Path("a/screen0005.bmp")));

    // Frame 8: the blast burns round the view's centre (144, 160), and the
    // banner's letters, white shaded with the demo font's grey (0x7BEF),
    // stand round (144, 80).
    const SCapture frame8 = Capture("a", 1);
    EXPECT_GT(frame8.Count(112, 128, 176, 192, [](u32 c) { return c == kFlame || c == kHot; }), 20);
    EXPECT_EQ(frame8.At(10, 300), kBackground);
    EXPECT_GT(frame8.Count(90, 72, 200, 90, [](u32 c) { return c == kFontGrey; }), 100);

    // Another seed scatters the pieces elsewhere.
    const SRun other = RunProgram(m_tool, "--data '" + m_data + "' --frames 40 --seed 8");
    ASSERT_EQ(other.status, 0) << other.output;
    EXPECT_NE(HashOf(other.output, "40"), hash);
}

TEST_F(ZarnixPreview, TheDemoSceneShowsItsPanelAndItsText)
{
    RunTwiceAlike("--scene preview");
    ASSERT_FALSE(HasFailure());

    // The gauge panel's fireball, shown round (136, 152) of the view: at
    // frame 8 the gauge is at 32 of 40, 32 * 5 / 40 = 4 cut down to frame 3
    // by the reciprocal, a disc of radius 7 (flame) round one of 5 (hot);
    // at frame 32 (8 of 40) it is frame 1, radius 4 round 3 round 1 (white).
    const auto fire = [](u32 c) { return c == kFlame || c == kHot; };
    const SCapture frame8 = Capture("a", 1), frame32 = Capture("a", 4);
    EXPECT_GT(frame8.Count(120, 136, 152, 168, fire), 120);
    EXPECT_LT(frame32.Count(120, 136, 152, 168, fire), 60);
    EXPECT_GT(frame32.Count(120, 136, 152, 168, fire), 10);
    // The text item of template 27: the large font's letters round (144, 80).
    EXPECT_GT(frame8.Count(90, 72, 200, 90, [](u32 c) { return c == kFontGrey; }), 100);
    // Nothing else: no blasts, no walker.
    EXPECT_EQ(frame8.Count(0, 100, 288, 136, fire), 0);
    EXPECT_EQ(frame8.At(10, 300), kBackground);

    // A scene that is not in the package ends with one line.
    const SRun missing = RunProgram(m_tool, "--data '" + m_data + "' --frames 4 --scene nothing");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.output, "zarnix-preview: cannot load the scene\n");
}

TEST_F(ZarnixPreview, MissingDataEndsWithOneLine)
{
    const SRun run = RunProgram(m_tool, "--data '" + m_folder.Path("nothing") + "' --frames 10");
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.output.rfind("zarnix-preview: ", 0), 0u) << run.output;
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
    // Options it cannot use: the reason and the usage line.
    EXPECT_EQ(RunProgram(m_tool, "--frames 10").status, 2);
    EXPECT_EQ(RunProgram(m_tool, "--data x --frames ten").status, 2);
}

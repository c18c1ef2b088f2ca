// The zarnix-render program, run as a user would.
#include "audio/CMixer.h"
#include "audio/CModPlayer.h"
#include "engine/ByteStream.h"
#include "headless/CNullAudioBackend.h"
#include "platform/Process.h"
#include "tools/demo/DemoAudio.h"
#include "tools/writers/ModWriter.h"

#include <gtest/gtest.h>

#include "tests/support/BuiltPrograms.h"
#include "tests/support/TempDataFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<u8>;

std::string ToolPath()
{
    return BuiltProgram("tools/zarnix-render");
}

void Save(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes Load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<i16> Samples(const Bytes& wav)
{
    std::vector<i16> out;
    for (size_t i = 44; i + 1 < wav.size(); i += 2)
        out.push_back(static_cast<i16>(LoadU16(&wav[i])));
    return out;
}

class ZarnixRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_tool = ToolPath();
        if (m_tool.empty())
            FAIL() << "zarnix-render is not built";
        m_dir = m_folder.Dir();
        ASSERT_FALSE(m_dir.empty());
    }
    int Run(const std::string& args)
    {
        const std::string command = "'" + m_tool + "' " + args + " 2>/dev/null";
        return RunCommand(command, nullptr);
    }

    CTempFolder m_folder;
    std::string m_tool, m_dir;
};
}  // namespace

// The file holds the device's two silent start-up buffers, then exactly what
// the player and the mixer make, cut off at the length asked for.
TEST_F(ZarnixRender, ModuleFromAPositionIntoAWavFile)
{
    CModSong song(4);
    SModSample s;
    s.data.resize(64);
    for (int i = 0; i < 64; ++i)
        s.data[i] = static_cast<i8>(i < 32 ? 70 : -70);
    s.loopLength = 64;
    song.samples.push_back(s);
    song.orders = {0, 1};
    song.Cell(1, 0, 0) = SModCell{1, 428, 0, 0};
    song.Cell(1, 8, 1) = SModCell{1, 214, 0xA, 0x02};
    const Bytes mod = song.Write();
    Save(m_dir + "/song.mod", mod);
    ASSERT_EQ(Run("--mod '" + m_dir + "/song.mod' --position 1 --seconds 1 --out '" + m_dir +
                  "/out.wav' --rate 22050 --volume 300"),
              0);
    const Bytes wav = Load(m_dir + "/out.wav");
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(LoadU32(&wav[24]), 22050u);
    const u32 n = 22050 / 12;
    const std::vector<i16> got = Samples(wav);
    // 1 s is 22050 samples, the silence included: two silent buffers of 1837,
    // then 10 mixed buffers and 6 samples of the eleventh.
    ASSERT_EQ(got.size(), 22050u);
    ASSERT_EQ(2 * n + 10 * n + 6, 22050u);
    EXPECT_EQ(LoadU32(&wav[4]), 36 + 22050u * 2);
    EXPECT_EQ(LoadU32(&wav[40]), got.size() * 2);
    for (u32 i = 0; i < 2 * n; ++i)
        ASSERT_EQ(got[i], 0);

    CNullAudioBackend backend;
    CMixer mixer;
    ASSERT_TRUE(mixer.OpenAt(&backend, 22050));
    CModPlayer player;
    player.Init(22050);
    ASSERT_TRUE(player.Start(mod.data(), static_cast<u32>(mod.size()), &mixer));
    player.SetVolume(300);
    const u32 position[4] = {1, 0, 0xFFFFFFFFu, 0xFFFFFFFFu};
    player.SetPosition(position);
    player.SetPlaying(true);
    for (u32 b = 0; b < 11; ++b)
    {
        mixer.ClearMix();
        player.Update();
        for (u32 i = 0; i < n && (2 + b) * n + i < got.size(); ++i)
            ASSERT_EQ(got[(2 + b) * n + i], mixer.MixBuffer()[i]) << "buffer " << b << " sample " << i;
    }
}

TEST_F(ZarnixRender, OneEffectFromADataFolder)
{
    for (const DemoEntry& e : MakeDemoAudio())
        Save(m_dir + "/" + e.first, e.second);
    ASSERT_EQ(Run("--data '" + m_dir + "' --effect 2 --out '" + m_dir + "/fx.wav' --seconds 1"), 0);
    const std::vector<i16> got = Samples(Load(m_dir + "/fx.wav"));
    const u32 n = 44100 / 12;
    ASSERT_GT(got.size(), 3u * n);
    EXPECT_EQ(got.size(), 44100u);  // exactly the second asked for
    bool sound = false;
    for (u32 i = 2 * n; i < 3 * n; ++i)
        sound = sound || got[i] != 0;
    EXPECT_TRUE(sound);
}

TEST_F(ZarnixRender, RefusesBadArgumentsAndBadModules)
{
    EXPECT_EQ(Run(""), 2);
    EXPECT_EQ(Run("--mod x.mod --out y.wav --position 128"), 2);
    EXPECT_EQ(Run("--data d --out y.wav"), 2);  // which effect?
    EXPECT_EQ(Run("--mod x.mod --data d --effect 1 --out y.wav"), 2);
    Save(m_dir + "/short.mod", Bytes(600, 0));
    EXPECT_EQ(Run("--mod '" + m_dir + "/short.mod' --out '" + m_dir + "/o.wav'"), 1);
    EXPECT_EQ(Run("--mod '" + m_dir + "/absent.mod' --out '" + m_dir + "/o.wav'"), 1);
    EXPECT_EQ(Run("--data '" + m_dir + "' --effect 3 --out '" + m_dir + "/o.wav'"), 1);
    // A refusal writes nothing: no header-only WAV is left behind.
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/o.wav"));
    // A module whose patterns run past its end (the order table names
    // pattern 1 of a file that holds only pattern 0) is refused the same way.
    Bytes cut(1084 + 1024, 0);
    cut[952 + 1] = 1;
    std::copy_n("M.K.", 4, cut.begin() + 1080);
    Save(m_dir + "/cut.mod", cut);
    EXPECT_EQ(Run("--mod '" + m_dir + "/cut.mod' --out '" + m_dir + "/o.wav'"), 1);
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/o.wav"));
}

// Lengths by hand: S seconds at the rate, rounded to the nearest sample.
TEST_F(ZarnixRender, RendersExactlyTheLengthAskedFor)
{
    CModSong song(4);
    song.orders = {0};
    Save(m_dir + "/song.mod", song.Write());
    struct SCase
    {
        const char* seconds;
        const char* rate;
        u32 samples;
    };
    const SCase cases[] = {
        {"10", "44100", 441000},  // not 122 whole buffers (448350)
        {"0.5", "22050", 11025},
        {"0.05", "44100", 2205},  // within the first silent buffer
        {"1", "11025", 11025},
    };
    for (const SCase& c : cases)
    {
        ASSERT_EQ(Run("--mod '" + m_dir + "/song.mod' --position 0 --seconds " + c.seconds + " --rate " +
                      c.rate + " --out '" + m_dir + "/len.wav'"),
                  0);
        const Bytes wav = Load(m_dir + "/len.wav");
        ASSERT_EQ(wav.size(), 44 + 2 * c.samples) << c.seconds;
        EXPECT_EQ(LoadU32(&wav[40]), 2 * c.samples) << c.seconds;
    }
}

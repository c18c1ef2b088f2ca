/*
 * Checks the replay tool's command line, the text script of scripted keys and the frame-buffer
 * hash; it also reads one host option, to show that numbers are read the same way everywhere. Each
 * parser takes an argument vector or script text and returns success, filling an options struct or
 * an event list, or else an error message. Most cases build a fresh options struct, so one parse's
 * fields can't leak into the next case's checks.
 */
#include <gtest/gtest.h>

#include "headless/ReplayCommandLine.h"
#include "host/CommandLine.h"

namespace
{
// N comes from the array itself, so argc always equals the number of strings, program name
// included.
template <size_t N> bool Host(const char* const (&argv)[N], SHostOptions* options, std::string* error)
{
    return ParseHostOptions(static_cast<int>(N), argv, options, error);
}

// Same as Host, for the replay parser; the array's size is the argc passed on.
template <size_t N> bool Replay(const char* const (&argv)[N], SReplayOptions* options, std::string* error)
{
    return ParseReplayOptions(static_cast<int>(N), argv, options, error);
}
}  // namespace

TEST(CommandLineTest, ReplayOptions)
{
    SReplayOptions options;
    std::string error;
    const char* const all[] = {
        "zarnix-replay", "--data",          "d",  "--seed", "0x10", "--frames", "100", "--keys",
        "k.txt",         "--capture-every", "10", "--out",  "o"};
    // "--seed 0x10" is hex and reads as 16; the other values are decimal.
    ASSERT_TRUE(Replay(all, &options, &error)) << error;
    EXPECT_EQ(options.seed, 16u);
    EXPECT_EQ(options.frames, 100u);
    EXPECT_EQ(options.keysFile, "k.txt");
    EXPECT_EQ(options.captureEvery, 10u);
    EXPECT_EQ(options.outDir, "o");

    // A new struct, so the failure below can't rest on the fields the previous parse filled in.
    SReplayOptions fresh;
    const char* const noSeed[] = {"zarnix-replay", "--data", "d", "--frames", "1"};
    // Data and frames are given but the seed is not, and one message names all three required
    // options.
    EXPECT_FALSE(Replay(noSeed, &fresh, &error));
    EXPECT_EQ(error, "--data, --seed and --frames are needed");
    fresh = SReplayOptions();
    const char* const noOut[] = {"zarnix-replay",   "--data", "d", "--seed", "1", "--frames", "1",
                                 "--capture-every", "2"};
    // A capture interval with nowhere to write the pictures is refused.
    EXPECT_FALSE(Replay(noOut, &fresh, &error));
    EXPECT_EQ(error, "--capture-every needs --out");
}

// Keys chosen as the game goes, from a seed, may be saved as a script; they
// cannot be asked for beside a script to play.
TEST(CommandLineTest, RandomKeysAndTheirScript)
{
    SReplayOptions options;
    std::string error;
    const char* const random[] = {
        "zarnix-replay", "--data",       "d",    "--seed", "1", "--frames", "5", "--random-keys",
        "0x2a",          "--write-keys", "w.txt"};
    // "0x2a" reads as 42; the script to play stays empty, since random keys take its place.
    ASSERT_TRUE(Replay(random, &options, &error)) << error;
    EXPECT_TRUE(options.randomKeys);
    EXPECT_EQ(options.randomSeed, 42u);
    EXPECT_EQ(options.writeKeysFile, "w.txt");
    EXPECT_TRUE(options.keysFile.empty());

    SReplayOptions fresh;
    const char* const both[] = {
        "zarnix-replay", "--data",        "d", "--seed", "1", "--frames", "5", "--keys",
        "k.txt",         "--random-keys", "3"};
    // A key script to play and random keys together are refused, whichever order they come in.
    EXPECT_FALSE(Replay(both, &fresh, &error));
    EXPECT_EQ(error, "--keys and --random-keys exclude each other");
    fresh = SReplayOptions();
    const char* const noSeed[] = {"zarnix-replay", "--data", "d", "--seed", "1", "--frames", "5",
                                  "--random-keys"};
    // "--random-keys" as the last argument has no value after it.
    EXPECT_FALSE(Replay(noSeed, &fresh, &error));
    EXPECT_EQ(error, "--random-keys needs a value");
}

// A script written from keys reads back as the same events, in their order.
TEST(CommandLineTest, KeyScriptIsWrittenAsItIsRead)
{
    // Fields are frame, down, host, code: a host key is written "vk:" plus its code, and 70000
    // checks frames beyond 16 bits.
    const std::vector<SScriptedKey> keys = {
        {0, true, false, 13}, {0, true, true, 65}, {2, false, false, 13}, {70000, false, true, 255}};
    const std::string text = FormatKeyScript(keys);
    EXPECT_EQ(text, "0 down 13\n0 down vk:65\n2 up 13\n70000 up vk:255\n");
    std::vector<SScriptedKey> back;
    std::string error;
    ASSERT_TRUE(ParseKeyScript(text, &back, &error)) << error;
    ASSERT_EQ(back.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
    {
        EXPECT_EQ(back[i].frame, keys[i].frame) << i;
        EXPECT_EQ(back[i].down, keys[i].down) << i;
        EXPECT_EQ(back[i].host, keys[i].host) << i;
        EXPECT_EQ(back[i].code, keys[i].code) << i;
    }
    // No events give empty text, not a lone newline.
    EXPECT_EQ(FormatKeyScript({}), "");
}

TEST(CommandLineTest, KeyScript)
{
    std::vector<SScriptedKey> keys;
    std::string error;
    // Lines starting with "#", blank lines and leading spaces are skipped, and "vk:0x25" is the
    // same key as "vk:37".
    ASSERT_TRUE(ParseKeyScript("# fire, then left by its host key\n"
                               "10 down 20\n"
                               "\n"
                               "  3 up vk:0x25\n"
                               "10 up 20\n"
                               "3 down vk:37\n",
                               &keys, &error))
        << error;
    // The comment line and the blank line add no events, so the five key lines minus one give
    // four.
    ASSERT_EQ(keys.size(), 4u);
    // Sorted by frame; one frame's lines keep their order.
    EXPECT_EQ(keys[0].frame, 3u);
    EXPECT_FALSE(keys[0].down);
    EXPECT_TRUE(keys[0].host);
    EXPECT_EQ(keys[0].code, 37u);
    EXPECT_TRUE(keys[1].down);
    EXPECT_EQ(keys[2].frame, 10u);
    EXPECT_FALSE(keys[2].host);
    EXPECT_EQ(keys[2].code, 20u);
    EXPECT_TRUE(keys[2].down);
    EXPECT_FALSE(keys[3].down);

    // In order: an unknown action, a plain code of 32, a host code past 255, a frame that isn't a
    // number, a missing code, an extra field, and a negative frame.
    const char* bad[] = {"1 press 3", "1 down 32",  "1 down vk:256", "x down 3",
                         "1 down",    "1 down 3 4", "-1 up 2"};
    for (const char* line : bad)
    {
        EXPECT_FALSE(ParseKeyScript(line, &keys, &error)) << line;
        // The error names the line that failed; each bad text here is a single line.
        EXPECT_NE(error.find("line 1"), std::string::npos);
    }
}

TEST(CommandLineTest, NumbersAreDecimalOrHexNeverOctal)
{
    struct SCase
    {
        const char* text;
        bool ok;
        u32 value;
    };
    // Leading zeros are decimal: "08" reads as 8, which would be invalid in octal. "0x" with no
    // digits, a signed hex value and exponent notation are refused.
    const SCase cases[] = {
        {"10", true, 10},   {"010", true, 10},  {"0009", true, 9}, {"08", true, 8},    {"0", true, 0},
        {"0x10", true, 16}, {"0X1f", true, 31}, {"0x", false, 0},  {"0x-5", false, 0}, {"1e3", false, 0},
    };
    for (const SCase& c : cases)
    {
        SReplayOptions options;
        std::string error;
        const char* const argv[] = {"zarnix-replay", "--data", "d", "--seed", "1", "--frames", c.text};
        EXPECT_EQ(Replay(argv, &options, &error), c.ok) << c.text;
        // On failure frames stays at its fresh value of 0, so a half-read number never lands in
        // the options.
        EXPECT_EQ(options.frames, c.value) << c.text;
    }
    // A key script's frame and codes read the same way.
    std::vector<SScriptedKey> keys;
    std::string error;
    // Frame "010" reads as 10 and "vk:037" as 37, not as octal 31.
    ASSERT_TRUE(ParseKeyScript("010 down 010\n012 up vk:037\n", &keys, &error)) << error;
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].frame, 10u);
    EXPECT_EQ(keys[0].code, 10u);
    EXPECT_EQ(keys[1].frame, 12u);
    EXPECT_EQ(keys[1].code, 37u);
    SHostOptions host;
    // The host parser takes "03" as 3 in the same way.
    const char* const mode[] = {"zarnix", "--mode", "03"};
    ASSERT_TRUE(Host(mode, &host, &error)) << error;
    EXPECT_EQ(host.mode, 3);
}

TEST(CommandLineTest, FrameBufferHash)
{
    // FNV-1a 64 of no bytes is the offset basis; of the bytes 0x61 ("a") it is
    // the published value 0xAF63DC4C8601EC8C. One pixel 0x0061 adds a zero byte.
    EXPECT_EQ(HashFrameBuffer(nullptr, 0), 0xCBF29CE484222325ull);
    const u16 a = 0x0061;
    const u64 afterA = 0xAF63DC4C8601EC8Cull;
    // The pixel gives the bytes 0x61 then 0x00, low byte first; XOR with the zero byte leaves the
    // hash unchanged, so only one multiply by the FNV prime 0x100000001B3 is left.
    EXPECT_EQ(HashFrameBuffer(&a, 1), afterA * 0x100000001B3ull);
    const u16 two[2] = {1, 2};
    const u16 swapped[2] = {2, 1};
    // Swapping the two pixels changes the hash, so pixel order counts and not only their sum.
    EXPECT_NE(HashFrameBuffer(two, 2), HashFrameBuffer(swapped, 2));
}

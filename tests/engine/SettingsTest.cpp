#include "engine/CSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/ByteStream.h"
#include "engine/CEngine.h"
#include "engine/CKeyState.h"
#include "engine/CPakFile.h"
#include "tests/support/TempDataFolder.h"

namespace
{
// Settings with an 8-byte tail of their own, as the game's options have.
struct CTailSettings : CSettings
{
    u8 tail[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    u32 Read(CEngine*, const u8* image) override
    {
        if (image)
            std::memcpy(tail, image, 8);
        return 8;
    }
    u32 Write(CEngine*, u8* image) override
    {
        if (image)
            std::memcpy(image, tail, 8);
        return 8;
    }
};

struct SettingsFile : ::testing::Test
{
    CTempDataFolder folder;
    CEngine app;
    CTailSettings options;
    void SetUp() override
    {
        ASSERT_TRUE(folder.WritePackage({{"x", {1}}}));
        app.package = new CPakFile(nullptr);
        ASSERT_TRUE(app.package->Open(&app));
        app.settings = &options;
    }
};

// "game.cfg" for the default settings and the tail 1..8, worked out by hand:
// the body is the 76-byte record (volumes 125 and 100 at 8 and 10, language
// 127 at 12, the default host keys from 14) and the tail; its check word is
// 0x0D630A01; stream A seeded with (0x0D630A01, 84) scrambles the 21 body
// words; every byte is then XORed with 0xE3.
const u8 kDefaultFile[88] = {
    0xE2, 0xE9, 0x80, 0xEE, 0xE6, 0x46, 0x06, 0xD2, 0x03, 0xF2, 0x73, 0x2F, 0x37, 0x2D, 0x09,
    0xAF, 0xB9, 0xA7, 0xA3, 0x24, 0x7E, 0xC6, 0x7D, 0x01, 0x29, 0xBD, 0x25, 0x8E, 0xD6, 0x23,
    0x62, 0xD2, 0xDF, 0xFA, 0x4F, 0xD0, 0xD2, 0xE5, 0xAD, 0xFC, 0xED, 0x6D, 0xCC, 0x9E, 0x31,
    0x2F, 0xAB, 0x7F, 0x0E, 0xD3, 0x3C, 0xAB, 0xD2, 0x16, 0xE1, 0x69, 0x6C, 0x35, 0xD1, 0xDE,
    0x39, 0x58, 0x8D, 0x55, 0x01, 0x47, 0x9F, 0xD6, 0x6E, 0x50, 0x0A, 0xA5, 0x35, 0x39, 0x1D,
    0x54, 0xB6, 0x79, 0xA1, 0x44, 0x2B, 0x9F, 0xB5, 0x5E, 0x46, 0xFD, 0x81, 0x57,
};
}  // namespace

TEST(Settings, FileNameAndCheckWord)
{
    char name[9];
    SettingsFileName(name);
    EXPECT_STREQ(name, "game.cfg");
    const u8 body[] = {1, 2, 3, 4, 5, 6};
    // 0x04030201 + 0x00000605
    EXPECT_EQ(SettingsCheckWord(body, 6), 0x04030806u);
}

// A record whose exit key is none (a file saved so) would leave the game
// without a key to the quit pop-up: it loads with Escape (0x1B) on exit,
// taken from the fire key (game key 10, at byte 14 + 2 x 10) that held it.
TEST(Settings, ARecordWithoutAnExitKeyGetsEscapeBack)
{
    u8 image[CSettings::kImageSize] = {};
    image[34] = 0x1B;
    CSettings settings;
    settings.Read(nullptr, image);
    EXPECT_EQ(settings.hostKeys[kKeyExit], 0x1B);
    EXPECT_EQ(settings.hostKeys[kKeyFire], 0);
    image[34] = 'Q';
    image[50] = 'X';  // exit (game key 18) on X: kept
    settings.Read(nullptr, image);
    EXPECT_EQ(settings.hostKeys[kKeyExit], 'X');
    EXPECT_EQ(settings.hostKeys[kKeyFire], 'Q');
}

TEST_F(SettingsFile, SaveWritesTheWorkedImage)
{
    ASSERT_TRUE(options.Save(&app));
    const std::vector<u8> file = folder.ReadRaw("game.cfg");
    ASSERT_EQ(file.size(), 88u);
    EXPECT_EQ(0, std::memcmp(file.data(), kDefaultFile, 88));
}

TEST_F(SettingsFile, LoadTakesTheWorkedImage)
{
    ASSERT_TRUE(folder.WriteRaw("game.cfg", std::vector<u8>(kDefaultFile, kDefaultFile + 88)));
    options.effectsVolume = 1;
    options.hostKeys[kKeyFire] = 0;
    options.language = 3;
    std::memset(options.tail, 0, 8);
    ASSERT_TRUE(options.Load(&app));
    EXPECT_EQ(options.effectsVolume, 125);
    EXPECT_EQ(options.musicVolume, 100);
    EXPECT_EQ(options.language, 127);
    EXPECT_EQ(options.hostKeys[kKeyFire], 0x51);
    EXPECT_EQ(options.tail[7], 8);
}

TEST_F(SettingsFile, ForeignFilesAreIgnored)
{
    std::vector<u8> good(kDefaultFile, kDefaultFile + 88);
    std::vector<u8> shorter(good.begin(), good.end() - 1);
    std::vector<u8> longer = good;
    longer.push_back(0);
    std::vector<u8> tampered = good;
    tampered[40] ^= 1;
    for (const auto& bytes : {shorter, longer, tampered})
    {
        ASSERT_TRUE(folder.WriteRaw("game.cfg", bytes));
        options.effectsVolume = 7;
        EXPECT_FALSE(options.Load(&app));
        EXPECT_EQ(options.effectsVolume, 7);
    }
    std::remove(folder.Path("game.cfg").c_str());
    EXPECT_FALSE(options.Load(&app));
}

TEST_F(SettingsFile, RoundTripKeepsEveryField)
{
    options.reserved = 0xBEEF;
    options.settingsWord = 0x1234;
    options.effectsVolume = 17;
    options.musicVolume = 250;
    options.language = 2;
    options.option = 1;
    for (int i = 0; i < 24; ++i)
        options.hostKeys[i] = static_cast<u16>(0x100 + i);
    for (int i = 0; i < 12; ++i)
        options.reservedBytes[i] = static_cast<u8>(0xA0 + i);
    ASSERT_TRUE(options.Save(&app));

    CTailSettings loaded;
    ASSERT_TRUE(loaded.Load(&app));
    EXPECT_EQ(loaded.reserved, 0xBEEF);
    EXPECT_EQ(loaded.settingsWord, 0x1234);
    EXPECT_EQ(loaded.effectsVolume, 17);
    EXPECT_EQ(loaded.musicVolume, 250);
    EXPECT_EQ(loaded.language, 2);
    EXPECT_EQ(loaded.option, 1);
    EXPECT_EQ(0, std::memcmp(loaded.hostKeys, options.hostKeys, sizeof options.hostKeys));
    EXPECT_EQ(0, std::memcmp(loaded.reservedBytes, options.reservedBytes, 12));
    EXPECT_EQ(0, std::memcmp(loaded.tail, options.tail, 8));
}

TEST_F(SettingsFile, ACheckWordOfZeroStillLoads)
{
    // Make the body's words sum to 0: the tail's second word cancels the rest.
    std::memset(options.tail, 0, 8);
    u8 body[84] = {};
    options.CSettings::Write(&app, body);
    StoreU32(options.tail + 4, 0u - SettingsCheckWord(body, 84));
    ASSERT_TRUE(options.Save(&app));
    app.SeedRandom(99, 99);  // whatever ran before the load
    CTailSettings loaded;
    std::memset(loaded.tail, 0, 8);
    ASSERT_TRUE(loaded.Load(&app));
    EXPECT_EQ(0, std::memcmp(loaded.tail, options.tail, 8));
}

TEST_F(SettingsFile, AFailedSaveKeepsTheOldFile)
{
    ASSERT_TRUE(options.Save(&app));
    const std::vector<u8> before = folder.ReadRaw("game.cfg");
    // A folder in the temporary file's place makes the write fail.
    ASSERT_TRUE(std::filesystem::create_directory(folder.Path("game.cfg.tmp")));
    options.effectsVolume = 3;
    EXPECT_FALSE(options.Save(&app));
    EXPECT_EQ(folder.ReadRaw("game.cfg"), before);
    std::filesystem::remove(folder.Path("game.cfg.tmp"));
}

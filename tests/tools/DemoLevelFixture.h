// The fixture of the tests that read a demo level back as mkdemo packs it:
// mkdemo's data written into the engine's data folder and the level loaded
// whole by the game-play screen, its level file kept for the test to read.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CApplication.h"
#include "engine/ByteStream.h"
#include "engine/CHeap.h"
#include "engine/CPakFile.h"
#include "engine/CRecordFile.h"
#include "game/CGameLevel.h"
#include "game/CGameScreen.h"
#include "tests/support/ReplayKit.h"
#include "tests/support/TempDataFolder.h"

namespace demolevel
{
// A level that keeps a copy of the level file it is handed; the file itself
// goes to the level base, which frees it.
class CCopyingLevel : public CGameLevel
{
public:
    CCopyingLevel(CEngine* engine, int number) : CGameLevel(engine, number) {}
    void Load(u8* data, u32 size, int number, const char* prefix) override
    {
        bytes.assign(data, data + size);
        loadedNumber = number;
        loadedPrefix = prefix;
        CGameLevel::Load(data, size, number, prefix);
    }
    std::vector<u8> bytes;
    int loadedNumber = -1;
    std::string loadedPrefix;
};

class CLevelEngine : public CApplication
{
public:
    CLevelBase* CreateSceneLevel(int number) override { return new (this) CCopyingLevel(this, number); }
};

// Loads level `number` of mkdemo's data.
class CDemoLevelFixture : public ::testing::Test
{
public:
    explicit CDemoLevelFixture(int number) : m_number(number) {}

    CTempDataFolder folder;
    CLevelEngine app;
    CGameScreen* screen = nullptr;

    void SetUp() override
    {
        ASSERT_FALSE(folder.Dir().empty());
        std::string output;
        ASSERT_TRUE(replaykit::MakeDemoData(folder.Dir(), &output)) << output;
        app.Init();
        ASSERT_EQ(app.quitCode, kQuitNone);
        screen = new (&app) CGameScreen(&app);
        ASSERT_NE(screen, nullptr);
        app.screen = screen;
        ASSERT_TRUE(screen->Load(m_number, "tware", "tdemo"));
        // The game level read the file it kept: its header and object table.
        ASSERT_FALSE(Level()->loadFailed);
        ASSERT_GT(Level()->ObjectCount(), 0u);
    }
    void TearDown() override
    {
        delete app.screen;
        app.screen = nullptr;
    }
    CCopyingLevel* Level() const { return static_cast<CCopyingLevel*>(screen->Level(0)); }
    // The frame count of frame set `id` of the game bank, 0 when it has none.
    u32 FrameCount(i16 id) const
    {
        const CRecordFile* bank = app.spriteBanks ? app.spriteBanks[1] : nullptr;
        if (!bank || id < 0 || static_cast<u32>(id) >= bank->Count())
            return 0;
        CByteCursor set = bank->RecordCursor(static_cast<u32>(id));
        set.Skip(8);
        ReadU16(set);  // bytes a frame
        return ReadU16(set);
    }
    // The bytes of a package entry, empty when there is none.
    std::vector<u8> Entry(const std::string& name) const
    {
        const u32 size = app.package->GetSize(name.c_str());
        u8* data = size ? app.package->Load(name.c_str()) : nullptr;
        if (!data)
            return {};
        std::vector<u8> bytes(data, data + size);
        EngineFree(data);
        return bytes;
    }

private:
    int m_number;
};

// What a level's object record starts with that the tests check: its type
// and template (offsets 0 and 2) and its place (8 and 10).
struct SObjectHead
{
    u16 type, templateId;
    i16 x, y;
};

// Reads the object table at *c (a count, then each record's offset in the
// level file) and checks the records against `expected`, in order.
inline void ExpectObjectTable(CByteCursor* c, const std::vector<u8>& file,
                              const std::vector<SObjectHead>& expected)
{
    const u32 count = ReadU32(*c);
    ASSERT_EQ(count, expected.size());
    for (u32 i = 0; i < count; ++i)
    {
        const u32 offset = ReadU32(*c);
        ASSERT_LE(offset + 12u, file.size());
        const u8* r = file.data() + offset;
        EXPECT_EQ(LoadU16(r), expected[i].type) << i;
        EXPECT_EQ(LoadU16(r + 2), expected[i].templateId) << i;
        EXPECT_EQ(static_cast<i16>(LoadU16(r + 8)), expected[i].x) << i;
        EXPECT_EQ(static_cast<i16>(LoadU16(r + 10)), expected[i].y) << i;
    }
}
}  // namespace demolevel

// The demo data's own scene ("preview"), as mkdemo writes it, loads whole
// through a screen; its values are checked against the bytes worked out by
// hand from the scene's description.
#include <gtest/gtest.h>

#include <string>

#include "app/CApplication.h"
#include "engine/CRecordFile.h"
#include "platform/Process.h"
#include "scene/CLevelBase.h"
#include "scene/CScreen.h"
#include "tests/support/BuiltPrograms.h"
#include "tests/support/TempDataFolder.h"

namespace
{
// A level that keeps the level file it is handed.
class CKeepingLevel : public CLevelBase
{
public:
    CKeepingLevel(CEngine* engine, int number) : CLevelBase(engine, number) {}
    void Load(u8* data, u32 size, int number, const char* prefix) override
    {
        m_levelData = data;
        loadedSize = size;
        loadedNumber = number;
        loadedPrefix = prefix;
    }
    u32 loadedSize = 0;
    int loadedNumber = -1;
    std::string loadedPrefix;
};

class CLevelEngine : public CApplication
{
public:
    CLevelBase* CreateSceneLevel(int number) override { return new (this) CKeepingLevel(this, number); }
};
}  // namespace

TEST(PreviewScene, MkdemosPreviewSceneLoadsThroughAScreen)
{
    CTempDataFolder folder;
    ASSERT_FALSE(folder.Dir().empty());
    const std::string mkdemo = BuiltProgram("tools/mkdemo");
    ASSERT_FALSE(mkdemo.empty()) << "mkdemo is not built";
    std::string output;
    ASSERT_EQ(RunCommand("'" + mkdemo + "' '" + folder.Dir() + "' 2>&1", &output), 0) << output;

    CLevelEngine app;
    app.Init();
    ASSERT_EQ(app.quitCode, kQuitNone);
    auto* screen = new (&app) CScreen(&app);
    ASSERT_NE(screen, nullptr);
    app.screen = screen;
    ASSERT_TRUE(screen->Load(0, "preview", "preview"));

    // The palette: the explosion frames' colours at 1-4.
    EXPECT_EQ(screen->paletteBlock[0], 0x0000);
    EXPECT_EQ(screen->paletteBlock[2], 0xFB00);
    EXPECT_EQ(screen->paletteBlock[4], 0xFFFF);
    // Four tiles; the second's first row is 1 1 1 1 2 2 2 2, two pixels a
    // byte with the left one low: 0x11 0x11 0x22 0x22. Only the last one
    // is marked see-through.
    ASSERT_EQ(screen->BreakCount(), 4u);
    CByteCursor tiles = screen->BreakRecords();
    tiles.Skip(CScreen::kBreakRecordBytes);
    EXPECT_EQ(ReadU32(tiles), 0x22221111u);
    CByteCursor attributes = screen->BreakPalettes();
    EXPECT_EQ(ReadU32(attributes), 0x80000000u);
    // One 16-colour set: the tiles' dark blues.
    ASSERT_EQ(screen->ColourSetCount(), 16u);
    EXPECT_EQ(screen->ColourSets()[1], 0x0866);
    // The level got its four-byte file; the record files the screen reads
    // for every prefix are there.
    ASSERT_EQ(screen->LevelCount(), 1);
    auto* level = static_cast<CKeepingLevel*>(screen->Level(0));
    EXPECT_EQ(app.level, level);
    EXPECT_EQ(level->loadedSize, 4u);
    EXPECT_EQ(level->loadedPrefix, "preview");
    EXPECT_NE(screen->GetPanelRecord(0).pos, nullptr);
    EXPECT_NE(screen->GetFont(1), nullptr);
    EXPECT_NE(screen->GetStrings(), nullptr);

    delete screen;
    app.screen = nullptr;
    EXPECT_EQ(app.level, nullptr);
}

#include "engine/CLocStrings.h"

#include "engine/CEngine.h"
#include "engine/CHeap.h"
#include "engine/CPakFile.h"
#include "engine/CTextTemplate.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/TestBytes.h"
#include "tools/demo/DemoStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Bytes = std::vector<u8>;

namespace
{
// An engine whose language setting is a plain field.
class CLanguageEngine : public CEngine
{
public:
    CLanguageEngine() { new CHeap(this); }
    i32 GetValue(i32 id, i32 index) override
    {
        (void)index;
        return id == kValueLanguage ? language : 0;
    }
    void SetValue(i32 id, i32 value, i32 index) override
    {
        (void)index;
        if (id == kValueLanguage)
            language = static_cast<u8>(value);
    }
    u8 language = 0;
};

void PutText(Bytes* b, const std::vector<u8>& text)
{
    b->insert(b->end(), text.begin(), text.end());
}

// The game set by hand: 2 languages (1252, 1250), 5 strings; text area at 44.
//   text 0: "EN" 3: "PL" 6: "Yes" "Tak" 14: "Quit?" "Wyj\x9C\xE6?" (Wyjść?)
//   27: "Only" then "X" with no zero at the end of the data (33 bytes).
//   Strings: 0 at 6, 1 at 14, 2 at 33 (the area's end), 3 at 27, 4 far out.
Bytes GameTable()
{
    Bytes b;
    for (u32 v : {2u, 5u, 1252u, 1250u, 0u, 3u, 6u, 14u, 33u, 27u, 0xFFFFFFFFu})
        Put32(b, v);
    PutText(&b, {'E', 'N', 0, 'P', 'L', 0,   'Y',  'e',  's', 0, 'T', 'a', 'k', 0,   'Q', 'u', 'i',
                 't', '?', 0, 'W', 'y', 'j', 0x9C, 0xE6, '?', 0, 'O', 'n', 'l', 'y', 0,   'X'});
    return b;
}

// The menu set by hand: 3 languages (437, 852, 850), 2 strings; text at 40.
//   0: "Menu" 5: "Start" "Graj" "Los" 20: "Exit" "Wyjd\x9F" (Wyjdź) "Ende".
Bytes MenuTable()
{
    Bytes b;
    for (u32 v : {3u, 2u, 437u, 852u, 850u, 0u, 0u, 0u, 5u, 20u})
        Put32(b, v);
    PutText(&b, {'M', 'e', 'n', 'u', 0,   'S', 't', 'a', 'r', 't', 0,   'G',  'r', 'a', 'j', 0,   'L', 'o',
                 's', 0,   'E', 'x', 'i', 't', 0,   'W', 'y', 'j', 'd', 0x9F, 0,   'E', 'n', 'd', 'e', 0});
    return b;
}

struct LocStrings : ::testing::Test
{
    CLanguageEngine engine;
    Bytes game = GameTable();
    Bytes menu = MenuTable();
    CLocStrings strings{&engine};
    void SetUp() override
    {
        ASSERT_EQ(game.size(), 44u + 33u);
        ASSERT_EQ(menu.size(), 40u + 36u);
        strings.UseTables(menu.data(), menu.size(), game.data(), game.size());
    }
};

std::string Str(const char* text)
{
    return text ? std::string(text) : std::string("(null)");
}
}  // namespace

// Strings by (stored language, default language, set, index), worked out from
// the hand-made bytes: out-of-range indices and offsets, runs without enough
// zeros and languages at or past the count.
TEST_F(LocStrings, StringsByLanguageSetAndIndex)
{
    struct Case
    {
        u8 language, defaultLanguage;
        bool inMenu;
        u32 index;
        const char* expected;
    };
    const Case cases[] = {
        {0, 0, false, 0, "Yes"},
        {1, 0, false, 0, "Tak"},
        {0, 0, false, 1, "Quit?"},
        {1, 0, false, 1, "Wyj\x9C\xE6?"},
        {0, 0, false, 3, "Only"},
        {1, 0, false, 3, ""},  // "X" has no zero before the end of the data
        {0, 0, false, 2, ""},  // offset at the end of the text area
        {1, 0, false, 4, ""},  // offset far past it
        {0, 0, false, 5, ""},  // index past the strings
        {1, 0, false, 0xFFFFFFFF, ""},
        {2, 0, false, 0, "Tak"},  // at the count: the last language
        {200, 0, false, 1, "Wyj\x9C\xE6?"},
        {127, 1, false, 0, "Tak"},  // not chosen: the default language
        {127, 0, false, 1, "Quit?"},
        {127, 9, false, 1, "Wyj\x9C\xE6?"},  // a default past the count is clamped too
        {0, 0, true, 0, "Start"},
        {1, 0, true, 0, "Graj"},
        {2, 0, true, 0, "Los"},  // the last language of the run
        {1, 0, true, 1, "Wyjd\x9F"},
        {9, 0, true, 1, "Ende"},  // clamped to the menu set's own last language
        {127, 2, true, 1, "Ende"},
        {0, 0, true, 2, ""},
    };
    for (const Case& c : cases)
    {
        engine.language = c.language;
        engine.defaultLanguage = c.defaultLanguage;
        engine.inMenu = c.inMenu ? 1 : 0;
        EXPECT_EQ(Str(strings.GetString(c.index)), c.expected)
            << "language " << int(c.language) << " default " << int(c.defaultLanguage) << " menu " << c.inMenu
            << " index " << c.index;
    }
}

// The code page always comes from the game set; the language count from the
// active set.
TEST_F(LocStrings, CodePageLanguageAndCount)
{
    struct Case
    {
        u8 language, defaultLanguage;
        bool inMenu;
        u32 codePage, count;
        u8 effective;
    };
    const Case cases[] = {
        {0, 0, false, 1252, 2, 0}, {1, 0, false, 1250, 2, 1},   {2, 0, false, 1250, 2, 2},
        {1, 0, true, 1250, 3, 1},  {127, 1, false, 1250, 2, 1}, {127, 0, true, 1252, 3, 0},
    };
    for (const Case& c : cases)
    {
        engine.language = c.language;
        engine.defaultLanguage = c.defaultLanguage;
        engine.inMenu = c.inMenu ? 1 : 0;
        EXPECT_EQ(strings.GetCodePage(), c.codePage) << int(c.language) << " " << c.inMenu;
        EXPECT_EQ(strings.GetLanguageCount(), c.count) << int(c.language) << " " << c.inMenu;
        EXPECT_EQ(strings.GetLanguage(), c.effective) << int(c.language) << " " << c.inMenu;
    }
    strings.SetLanguage(1);
    EXPECT_EQ(engine.language, 1);
    EXPECT_EQ(strings.GetLanguage(), 1);
}

// Menu set when (first selector 0 and in a menu) or (both selectors 1).
TEST_F(LocStrings, ActiveSetRule)
{
    struct Case
    {
        u8 first, second, inMenu;
        bool menuSet;
    };
    const Case cases[] = {
        {0, 0, 0, false}, {0, 0, 1, true},  {0, 1, 0, false}, {0, 1, 1, true},
        {1, 0, 0, false}, {1, 0, 1, false}, {1, 1, 0, true},  {1, 1, 1, true},
        {2, 0, 1, false}, {2, 1, 1, false}, {2, 1, 0, false}, {1, 2, 1, false},
    };
    for (const Case& c : cases)
    {
        engine.SetMenuStringSelectors(c.first, c.second);
        engine.inMenu = c.inMenu;
        const std::string where =
            std::to_string(c.first) + "," + std::to_string(c.second) + " menu " + std::to_string(c.inMenu);
        EXPECT_EQ(strings.MenuSetActive(), c.menuSet) << where;
        EXPECT_EQ(Str(strings.GetString(0)), c.menuSet ? "Start" : "Yes") << where;
        EXPECT_EQ(strings.GetLanguageCount(), c.menuSet ? 3u : 2u) << where;
    }
}

// Tables that do not fit their data are refused (the set is empty); a table
// of no languages gives "" and code page 0, never language 255.
TEST_F(LocStrings, RefusedAndEmptyTables)
{
    Bytes noLanguages;
    for (u32 v : {0u, 3u, 0u, 0u, 0u})
        Put32(noLanguages, v);
    Bytes shortTables;  // L 1, S 2: needs 8 + 4 + 12 bytes, has 20
    for (u32 v : {1u, 2u, 1252u, 0u, 0u})
        Put32(shortTables, v);
    Bytes huge;  // L 0x40000000: the tables' size passes 32 bits
    for (u32 v : {0x40000000u, 0x40000000u, 1252u, 0u})
        Put32(huge, v);
    const Bytes head = {1, 0, 0, 0, 1, 0, 0};  // 7 bytes
    const Bytes* tables[] = {&noLanguages, &shortTables, &huge, &head, nullptr};
    for (const Bytes* table : tables)
    {
        const u8* data = table ? table->data() : nullptr;
        const size_t size = table ? table->size() : 0;
        strings.UseTables(data, size, data, size);
        for (const u8 inMenu : {0, 1})
        {
            engine.inMenu = inMenu;
            for (const u8 language : {0, 1, 127})
            {
                engine.language = language;
                EXPECT_EQ(strings.GetLanguageCount(), 0u) << size;
                EXPECT_EQ(strings.GetCodePage(), 0u) << size;
                for (u32 i = 0; i < 4; ++i)
                    EXPECT_EQ(Str(strings.GetString(i)), "") << size << " " << i;
            }
        }
    }
}

// Templates by hand: a plain one, one with box, trajectory and extra value,
// a second record of id 7 (the first wins) and one cut short by the end of
// the file (no template).
TEST_F(LocStrings, TemplatesByHand)
{
    Bytes file;
    for (u32 v : {88u, 4u, 24u, 36u, 62u, 76u})
        Put32(file, v);
    for (u32 v : {7u, 1u, 2u, 0u, 0xFFFBu, 300u})  // 24
        Put16(file, v);
    for (u32 v : {10004u, 0u, 1u, 0x1Cu, 144u, 130u, 0xFFFFu, 2u, 300u, 400u})  // 36
        Put16(file, v);
    Put32(file, 0x12345678);
    Put16(file, 0xBEEF);
    for (u32 v : {7u, 3u, 0u, 8u, 0u, 0u, 5u})  // 62
        Put16(file, v);
    for (u32 v : {9u, 0u, 0u, 4u, 0u, 0u})  // 76: the box is missing
        Put16(file, v);
    ASSERT_EQ(file.size(), 88u);

    EXPECT_EQ(strings.FindTemplate(7), nullptr);  // none loaded yet
    ASSERT_EQ(strings.LoadTemplates(file.data(), file.size()), 4u);
    ASSERT_NE(strings.Templates(), nullptr);
    EXPECT_EQ(strings.Templates()->ElementCount(), 4u);
    EXPECT_EQ(strings.Templates()->Template(3), nullptr);

    const CTextTemplate* plain = strings.FindTemplate(7);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain, strings.Templates()->Template(0));
    EXPECT_EQ(plain->stringIndex, 1);
    EXPECT_EQ(plain->fontId, 2);
    EXPECT_EQ(plain->flags, 0);
    EXPECT_EQ(plain->x, -5);
    EXPECT_EQ(plain->y, 300);
    EXPECT_EQ(plain->boxRight, 0);
    EXPECT_EQ(plain->trajectoryId, 0u);
    EXPECT_EQ(plain->extraValue, 0);

    const CTextTemplate* full = strings.FindTemplate(10004);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->flags, 0x1C);
    EXPECT_EQ(full->x, 144);
    EXPECT_EQ(full->y, 130);
    EXPECT_EQ(full->boxLeft, -1);
    EXPECT_EQ(full->boxTop, 2);
    EXPECT_EQ(full->boxRight, 300);
    EXPECT_EQ(full->boxBottom, 400);
    EXPECT_EQ(full->trajectoryId, 0x12345678u);
    EXPECT_EQ(full->extraValue, 0xBEEF);
    EXPECT_EQ(strings.Templates()->Template(2)->extraValue, 5);

    EXPECT_EQ(strings.FindTemplate(9), nullptr);
    EXPECT_EQ(strings.GetStringById(12345), nullptr);
    EXPECT_EQ(strings.GetStringById(9), nullptr);
    engine.language = 1;
    EXPECT_EQ(Str(strings.GetStringById(7)), "Wyj\x9C\xE6?");
    EXPECT_EQ(Str(strings.GetStringById(10004)), "Tak");
    engine.inMenu = 1;
    EXPECT_EQ(Str(strings.GetStringById(10004)), "Graj");
    EXPECT_EQ(Str(strings.GetStringById(7)), "Wyjd\x9F");

    // A refused file leaves no templates.
    file[0] = 89;
    EXPECT_EQ(strings.LoadTemplates(file.data(), file.size()), 0u);
    EXPECT_EQ(strings.FindTemplate(7), nullptr);
}

// The demo data through the package: both sets, Polish on code page 1250,
// the templates under their default name; nothing is left on the heap.
TEST(LocStringsPackage, LoadsTheDemoTexts)
{
    CLanguageEngine engine;
    u32 freeBefore = 0;
    engine.heap->GetStats(&freeBefore, nullptr, nullptr);
    CTempDataFolder folder;
    ASSERT_FALSE(folder.Dir().empty());
    std::string error;
    const auto entries = MakeDemoStrings(&error);
    ASSERT_EQ(entries.size(), 3u) << error;
    ASSERT_TRUE(folder.WritePackage(entries, 2));
    engine.package = new CPakFile(nullptr);
    ASSERT_TRUE(engine.package->Open(&engine));
    {
        CLocStrings* strings = new (&engine) CLocStrings(&engine);
        ASSERT_NE(strings, nullptr);
        EXPECT_GT(strings->LoadTemplates(), 30u);
        engine.language = 1;
        EXPECT_EQ(strings->GetCodePage(), 1250u);
        // The quit pop-up's panel: its second line the question.
        const std::string panel = Str(strings->GetString(kDemoQuitQuestion));
        EXPECT_EQ(panel.substr(21, 21), "[  Zako\xF1"
                                        "czy\xE6 gr\xEA?  ]\n");
        EXPECT_EQ(Str(strings->GetStringById(10002)), " Tak ");
        EXPECT_EQ(Str(strings->GetStringById(1)), "PAUZA");
        engine.inMenu = 1;
        EXPECT_EQ(Str(strings->GetString(5)), "WYJ\x8C"
                                              "CIE");
        EXPECT_EQ(strings->GetLanguageCount(), 2u);
        engine.language = 0;
        EXPECT_EQ(strings->GetCodePage(), 1252u);
        EXPECT_EQ(Str(strings->GetString(0)), "START GAME");
        const CTextTemplate* pause = strings->FindTemplate(1);
        ASSERT_NE(pause, nullptr);
        EXPECT_EQ(pause->flags, CTextTemplate::kHasBox | CTextTemplate::kHasExtra);
        EXPECT_EQ(pause->boxRight, 288);
        delete strings;
    }
    u32 freeAfter = 0;
    engine.heap->GetStats(&freeAfter, nullptr, nullptr);
    EXPECT_EQ(freeAfter, freeBefore);
}

// Without tables in the package both sets are empty.
TEST(LocStringsPackage, MissingTables)
{
    CLanguageEngine engine;
    CTempDataFolder folder;
    ASSERT_TRUE(folder.WritePackage({{"x", {1}}}));
    engine.package = new CPakFile(nullptr);
    ASSERT_TRUE(engine.package->Open(&engine));
    CLocStrings strings(&engine);
    EXPECT_EQ(strings.GetLanguageCount(), 0u);
    EXPECT_EQ(Str(strings.GetString(0)), "");
    EXPECT_EQ(strings.LoadTemplates(), 0u);
    EXPECT_EQ(strings.GetStringById(0), nullptr);
}

#include "tools/writers/StringTableWriter.h"

#include "tools/demo/DemoStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Bytes = std::vector<u8>;

// A two-language table laid out by hand: head, code pages, offsets (names,
// then runs) from the text area's start, then the text area.
TEST(StringTableWriter, TableLayout)
{
    SStringTableDesc desc;
    desc.languages = {{"A", 1252}, {"Bc", 1250}};
    desc.strings = {{"x", "yz"}, {"w"}};  // the second gets an empty Polish text
    Bytes out;
    std::string error;
    ASSERT_TRUE(StringTableFile(desc, &out, &error)) << error;
    const Bytes expected = {2, 0, 0,   0, 2,   0,   0, 0,   0xE4, 0x04, 0,   0, 0xE2, 0x04, 0,
                            0, 0, 0,   0, 0,   2,   0, 0,   0,    5,    0,   0, 0,    10,   0,
                            0, 0, 'A', 0, 'B', 'c', 0, 'x', 0,    'y',  'z', 0, 'w',  0,    0};
    EXPECT_EQ(out, expected);

    desc.strings.push_back({"1", "2", "3"});
    EXPECT_FALSE(StringTableFile(desc, &out, &error));
    EXPECT_NE(error.find("more texts"), std::string::npos) << error;
    desc.strings.back() = {std::string("a\0b", 3)};
    EXPECT_FALSE(StringTableFile(desc, &out, &error));
}

// Template records: the box and trajectory id only with flags bit 2, the
// extra value only with bit 3.
TEST(StringTableWriter, TemplateRecords)
{
    STextTemplateDesc text;
    text.id = 0x0102;
    text.stringIndex = 3;
    text.fontId = 4;
    text.flags = 0x0C;
    text.x = -2;
    text.y = 5;
    text.boxLeft = 1;
    text.boxTop = 2;
    text.boxRight = 3;
    text.boxBottom = 4;
    text.trajectoryId = 0xA0B0C0D0;
    text.extraValue = 0x0708;
    EXPECT_EQ(TextTemplateBytes(text), (Bytes{0x02, 0x01, 3, 0, 4, 0, 0x0C, 0,    0xFE, 0xFF, 5,    0, 1,
                                              0,    2,    0, 3, 0, 4, 0,    0xD0, 0xC0, 0xB0, 0xA0, 8, 7}));
    text.flags = 0x08;
    EXPECT_EQ(TextTemplateBytes(text), (Bytes{0x02, 0x01, 3, 0, 4, 0, 8, 0, 0xFE, 0xFF, 5, 0, 8, 7}));
    text.flags = 0x10;
    EXPECT_EQ(TextTemplateBytes(text).size(), 12u);
    // One record, offsets from the file start: total 8 + 4 + 12 = 24, record at 12.
    const Bytes file = TextTemplateFile({text});
    ASSERT_EQ(file.size(), 24u);
    EXPECT_EQ((Bytes(file.begin(), file.begin() + 12)), (Bytes{24, 0, 0, 0, 1, 0, 0, 0, 12, 0, 0, 0}));
}

// UTF-8 to code-page bytes: Polish letters on 1250, Latin-1 on 1252.
TEST(StringTableWriter, CodePages)
{
    struct Case
    {
        const char* utf8;
        u32 codePage;
        bool ok;
        const char* bytes;
    };
    const Case cases[] = {
        {"ąęłśżó", 1250, true, "\xB9\xEA\xB3\x9C\xBF\xF3"},
        {"ĄĆĘŁŃÓŚŹŻ", 1250, true, "\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF"},
        {"ćńź", 1250, true, "\xE6\xF1\x9F"},
        {"Plain", 1250, true, "Plain"},
        {"café ÿ", 1252, true, "caf\xE9 \xFF"},
        {"ą", 1252, false, ""},
        {"é", 1250, false, ""},
        {"€", 1252, false, ""},
        {"\xC4", 1250, false, ""},  // cut short
        {"\xC4\x41", 1250, false, ""},
        {"a", 437, false, ""},
    };
    for (const Case& c : cases)
    {
        std::string out, error;
        EXPECT_EQ(ToCodePage(c.utf8, c.codePage, &out, &error), c.ok) << c.utf8;
        if (c.ok)
            EXPECT_EQ(out, c.bytes) << c.utf8;
        else
            EXPECT_FALSE(error.empty()) << c.utf8;
    }
}

// The demo texts all fit their code pages.
TEST(StringTableWriter, DemoTexts)
{
    std::string error;
    const auto entries = MakeDemoStrings(&error);
    ASSERT_EQ(entries.size(), 3u) << error;
    EXPECT_EQ(entries[0].first, "locstringtable.dat");
    EXPECT_EQ(entries[1].first, "menu_locstringtable.dat");
    EXPECT_EQ(entries[2].first, "locstrings.dat");
}

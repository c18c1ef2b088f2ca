#include "frontend/Hiscores.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/CEngine.h"
#include "engine/CFileCommit.h"
#include "engine/CPakFile.h"
#include "tests/support/TempDataFolder.h"
#include "tools/writers/HiscoreWriter.h"

namespace
{
using Bytes = std::vector<u8>;

struct HiscoreFiles : ::testing::Test
{
    CTempDataFolder folder;
    CEngine app;
    void SetUp() override
    {
        ASSERT_TRUE(folder.WritePackage({{"x", {1}}}));
        app.package = new CPakFile(nullptr);
        ASSERT_TRUE(app.package->Open(&app));
    }
    // Writes a file's plain bytes as they lie on disk: each XORed with 0xE3.
    bool WritePlain(const std::string& name, Bytes bytes)
    {
        for (u8& b : bytes)
            b ^= 0xE3;
        return folder.WriteRaw(name, bytes);
    }
    Bytes ReadPlain(const std::string& name) const
    {
        Bytes bytes = folder.ReadRaw(name);
        for (u8& b : bytes)
            b ^= 0xE3;
        return bytes;
    }
};

// The default table as a player first sees it, worked out by hand.
const char* const kDefaultNames[10] = {"ZARNIX", "ORION", "VEGA",   "LYRA",  "RIGEL",
                                       "ALTAIR", "DENEB", "SIRIUS", "CYGNI", "POLARIS"};
const u32 kDefaultScores[10] = {100000, 90000, 80000, 70000, 60000, 50000, 40000, 30000, 20000, 10000};

void ExpectDefaults(const SHiscoreTable& t)
{
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_STREQ(t.rows[i].name, kDefaultNames[i]) << "row " << i;
        EXPECT_EQ(t.rows[i].score, kDefaultScores[i]) << "row " << i;
    }
    EXPECT_STREQ(t.dropped.name, "");
    EXPECT_EQ(t.dropped.score, 0u);
}

// A table whose every byte is junk, so a load must set all of it.
SHiscoreTable Junk()
{
    SHiscoreTable t;
    std::memset(static_cast<void*>(&t), 0xAB, sizeof t);
    return t;
}

// Ten records laid out by hand: a 12-byte name, then the score low byte
// first. Unsorted on purpose; the first name runs all 16 bytes of its record
// with no zero (its score bytes are the letters M N O P: 0x504F4E4D), and a
// name with bytes after its terminator.
const Bytes kHandFile = {
    'A',  'B',  'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M',  'N',  'O',  'P',   //
    'L',  'O',  'W', 0,   0,   0,   0,   0,   0,   0,   0,   0,   0,    0,    0,    0,     //
    'T',  'O',  'P', 0,   0,   0,   0,   0,   0,   0,   0,   0,   0x00, 0x00, 0x00, 0x80,  //
    'M',  'A',  'X', 0,   0,   0,   0,   0,   0,   0,   0,   0,   0xFF, 0xFF, 0xFF, 0x7F,  //
    'A',  'B',  0,   'X', 'Y', 'Z', 0,   0,   0,   0,   0,   0,   0x10, 0x27, 0x00, 0x00,  //
    'F',  'F',  0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0xFF, 0xFF, 0xFF, 0xFF,  //
    'O',  'N',  'E', 0,   0,   0,   0,   0,   0,   0,   0,   0,   0x01, 0x00, 0x00, 0x00,  //
    0xE9, 0xF3, 0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0xA0, 0x86, 0x01, 0x00,  //
    'T',  'W',  'O', 0,   0,   0,   0,   0,   0,   0,   0,   0,   0x02, 0x00, 0x00, 0x00,  //
    0,    0,    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0x00, 0x00, 0x00, 0x00,  //
};
}  // namespace

TEST(Hiscores, FileOfEachTable)
{
    const struct
    {
        u32 index;
        const char* name;
    } cases[] = {{0, "hiscores0.dat"},
                 {1, "hiscores1.dat"},
                 {2, "hiscores2.dat"},
                 {5, "hiscores2.dat"},  // an endless game's tier grows past 2
                 {0xFFFFFFFFu, "hiscores2.dat"}};
    for (const auto& c : cases)
        EXPECT_STREQ(HiscoreFileName(c.index), c.name) << c.index;
}

// Three-way: a subtraction would give the wrong sign 2^31 apart.
TEST(Hiscores, CompareOrdersWholeU32Scores)
{
    const struct
    {
        u32 a, b;
        int sign;
    } cases[] = {
        {0, 0x80000000u, 1}, {0x80000000u, 0, -1}, {0x7FFFFFFFu, 0x80000000u, 1},
        {1, 0x80000001u, 1}, {0xFFFFFFFFu, 0, -1}, {0, 0xFFFFFFFFu, 1},
        {10000, 20000, 1},   {20000, 10000, -1},   {0x80000000u, 0x80000000u, 0},
        {7, 7, 0},
    };
    for (const auto& c : cases)
    {
        HiscoreEntry a, b;
        a.score = c.a;
        b.score = c.b;
        const int got = CompareHiscores(a, b);
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(Hiscores, DefaultTable)
{
    SHiscoreTable t = Junk();
    DefaultHiscores(&t);
    ExpectDefaults(t);
    for (const HiscoreEntry& row : t.rows)
        EXPECT_LE(std::strlen(row.name), 9u);  // what name entry can give
}

TEST(Hiscores, NamesAreCutAndTerminated)
{
    HiscoreEntry e;
    std::memset(e.name, 'x', sizeof e.name);
    SetHiscoreName(&e, "ABCDEFGHIJKLMNOP");
    EXPECT_STREQ(e.name, "ABCDEFGHIJKL");
    SetHiscoreName(&e, "Q");
    EXPECT_STREQ(e.name, "Q");
    EXPECT_EQ(e.name[5], 0);
    SetHiscoreName(&e, nullptr);
    EXPECT_STREQ(e.name, "");
}

// Read exactly 160 bytes, names cut at 12 and terminated, sorted best first
// by the whole u32 score.
TEST_F(HiscoreFiles, LoadsAHandMadeFile)
{
    ASSERT_EQ(kHandFile.size(), 160u);
    ASSERT_TRUE(WritePlain("hiscores1.dat", kHandFile));
    SHiscoreTable t = Junk();
    ASSERT_TRUE(LoadHiscores(&app, &t, 1));
    const struct
    {
        const char* name;
        u32 score;
    } expected[10] = {
        {"FF", 0xFFFFFFFFu},  {"TOP", 0x80000000u},
        {"MAX", 0x7FFFFFFFu}, {"ABCDEFGHIJKL", 0x504F4E4Du},
        {"\xE9\xF3", 100000}, {"AB", 10000},
        {"TWO", 2},           {"ONE", 1},
        {"LOW", 0},           {"", 0},
    };
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_STREQ(t.rows[i].name, expected[i].name) << "row " << i;
        EXPECT_EQ(t.rows[i].score, expected[i].score) << "row " << i;
        EXPECT_EQ(t.rows[i].name[12], 0) << "row " << i;
    }
    EXPECT_EQ(t.dropped.score, 0u);
    EXPECT_STREQ(t.dropped.name, "");
}

// Tables 0, 1 and 2 each read their own file; a tier past 2 reads the
// endless table's.
TEST_F(HiscoreFiles, EachIndexReadsItsFile)
{
    std::string error;
    for (u32 file = 0; file < 3; ++file)
    {
        std::vector<SHiscoreRow> rows(10);
        for (u32 i = 0; i < 10; ++i)
            rows[i] = {"FILE" + std::to_string(file), 1000 - i};
        Bytes bytes;
        ASSERT_TRUE(WriteHiscoreFile(rows, &bytes, &error)) << error;
        ASSERT_TRUE(folder.WriteRaw("hiscores" + std::to_string(file) + ".dat", bytes));
    }
    const struct
    {
        u32 index;
        const char* name;
    } cases[] = {{0, "FILE0"}, {1, "FILE1"}, {2, "FILE2"}, {5, "FILE2"}};
    for (const auto& c : cases)
    {
        SHiscoreTable t = Junk();
        ASSERT_TRUE(LoadHiscores(&app, &t, c.index));
        EXPECT_STREQ(t.rows[0].name, c.name) << c.index;
        EXPECT_EQ(t.rows[9].score, 991u);
    }
}

// Missing, short, long or unreadable files, or no package: the defaults.
TEST_F(HiscoreFiles, AnyOtherFileGivesTheDefaults)
{
    for (const size_t size : {size_t{1}, size_t{15}, size_t{159}, size_t{161}, size_t{320}})
    {
        ASSERT_TRUE(WritePlain("hiscores0.dat", Bytes(size, 0x41)));
        SHiscoreTable t = Junk();
        EXPECT_FALSE(LoadHiscores(&app, &t, 0)) << size;
        ExpectDefaults(t);
    }
    std::filesystem::remove(folder.Path("hiscores0.dat"));
    SHiscoreTable t = Junk();
    EXPECT_FALSE(LoadHiscores(&app, &t, 0));
    ExpectDefaults(t);

    std::filesystem::create_directory(folder.Path("hiscores0.dat"));
    t = Junk();
    EXPECT_FALSE(LoadHiscores(&app, &t, 0));
    ExpectDefaults(t);

    CEngine bare;
    t = Junk();
    EXPECT_FALSE(LoadHiscores(&bare, &t, 0));
    ExpectDefaults(t);
    t = Junk();
    EXPECT_FALSE(LoadHiscores(nullptr, &t, 0));
    ExpectDefaults(t);
}

// The decoder takes a buffer of any size and reads only what it was given.
TEST(Hiscores, DecodeIsBoundedByTheImage)
{
    for (const u32 size : {0u, 16u, 159u, 161u})
    {
        Bytes image(size, 0x41);
        SHiscoreTable t = Junk();
        EXPECT_FALSE(DecodeHiscores(image.data(), size, &t)) << size;
        ExpectDefaults(t);
    }
    SHiscoreTable t = Junk();
    EXPECT_FALSE(DecodeHiscores(nullptr, 160, &t));
    ExpectDefaults(t);
    // All 160 bytes set: twelve-letter names, the highest score.
    Bytes full(160, 0xFF);
    ASSERT_TRUE(DecodeHiscores(full.data(), 160, &t));
    for (const HiscoreEntry& row : t.rows)
    {
        EXPECT_EQ(std::strlen(row.name), 12u);
        EXPECT_EQ(row.score, 0xFFFFFFFFu);
    }
}

// The ten rows and the eleventh slot: a new score goes below every equal
// one; what leaves the ten lands in the dropped slot, never past the table.
TEST(Hiscores, InsertPlacesTheScoreAndDropsTheEleventh)
{
    const struct
    {
        u32 score;
        int row;
    } cases[] = {
        {0xFFFFFFFFu, 0},       {100001, 0},        {100000, 1}, {55000, 5}, {10001, 9},
        {10000, kHiscoreNoRow},  // a tie with the tenth does not place
        {9999, kHiscoreNoRow},  {0, kHiscoreNoRow},
    };
    for (const auto& c : cases)
    {
        struct
        {
            SHiscoreTable table;
            u8 guard[32];
        } held;
        std::memset(held.guard, 0x5A, sizeof held.guard);
        DefaultHiscores(&held.table);
        SHiscoreTable& t = held.table;
        const int row = InsertHiscore(&t, c.score);
        ASSERT_EQ(row, c.row) << c.score;
        for (const u8 g : held.guard)
            ASSERT_EQ(g, 0x5A);
        if (row == kHiscoreNoRow)
        {
            for (int i = 0; i < 10; ++i)
                EXPECT_EQ(t.rows[i].score, kDefaultScores[i]);
            EXPECT_EQ(t.dropped.score, c.score);
            EXPECT_STREQ(t.dropped.name, "~~~~~~~~");
            continue;
        }
        EXPECT_EQ(t.rows[row].score, c.score);
        EXPECT_STREQ(t.rows[row].name, "~~~~~~~~");
        for (int i = 0; i < 10; ++i)
        {
            if (i == row)
                continue;
            const int from = i < row ? i : i - 1;
            EXPECT_STREQ(t.rows[i].name, kDefaultNames[from]) << c.score << " row " << i;
            EXPECT_EQ(t.rows[i].score, kDefaultScores[from]);
        }
        EXPECT_STREQ(t.dropped.name, "POLARIS");
        EXPECT_EQ(t.dropped.score, 10000u);
    }
}

// A stored name equal to the placeholder (a table saved before its new entry
// was named) does not take the new score's row: the insert gives the row.
TEST_F(HiscoreFiles, TheNewRowComesByIndexNotByName)
{
    SHiscoreTable t;
    DefaultHiscores(&t);
    SetHiscoreName(&t.rows[2], "~~~~~~~~");
    ASSERT_TRUE(SaveHiscores(&app, t, 0));

    ASSERT_TRUE(LoadHiscores(&app, &t, 0));
    const int row = InsertHiscore(&t, 65000);
    ASSERT_EQ(row, 4);
    SetHiscoreName(&t.rows[row], "NEWCOMER");
    ASSERT_TRUE(SaveHiscores(&app, t, 0));

    ASSERT_TRUE(LoadHiscores(&app, &t, 0));
    EXPECT_STREQ(t.rows[2].name, "~~~~~~~~");
    EXPECT_EQ(t.rows[2].score, 80000u);
    EXPECT_STREQ(t.rows[4].name, "NEWCOMER");
    EXPECT_EQ(t.rows[4].score, 65000u);
    EXPECT_STREQ(t.rows[9].name, "CYGNI");  // POLARIS left the table
}

// The saved bytes, worked out by hand: "ZARNIX", six zeros, 100000 = 0x186A0
// low byte first; "POLARIS" and 10000 = 0x2710 last; only the ten rows.
TEST_F(HiscoreFiles, SaveWritesTheWorkedFile)
{
    SHiscoreTable t;
    DefaultHiscores(&t);
    SetHiscoreName(&t.dropped, "NOTSAVED");
    t.dropped.score = 5;
    ASSERT_TRUE(SaveHiscores(&app, t, 1));
    const Bytes raw = folder.ReadRaw("hiscores1.dat");
    ASSERT_EQ(raw.size(), 160u);
    const Bytes first(raw.begin(), raw.begin() + 16);
    EXPECT_EQ(first, (Bytes{0xB9, 0xA2, 0xB1, 0xAD, 0xAA, 0xBB, 0xE3, 0xE3, 0xE3, 0xE3, 0xE3, 0xE3, 0x43,
                            0x65, 0xE2, 0xE3}));
    const Bytes last(raw.begin() + 144, raw.end());
    EXPECT_EQ(last, (Bytes{0xB3, 0xAC, 0xAF, 0xA2, 0xB1, 0xAA, 0xB0, 0xE3, 0xE3, 0xE3, 0xE3, 0xE3, 0xF3, 0xC4,
                           0xE3, 0xE3}));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("hiscores1.dat.tmp")));
}

// A twelve-letter name fills its field with no terminator on disk, and the
// bytes after a name's end are saved as zeros whatever the table held.
TEST_F(HiscoreFiles, SavedNamesArePaddedWithZeros)
{
    SHiscoreTable t;
    DefaultHiscores(&t);
    SetHiscoreName(&t.rows[0], "ABCDEFGHIJKL");
    std::memcpy(t.rows[1].name, "AB\0XYZ", 6);
    ASSERT_TRUE(SaveHiscores(&app, t, 0));
    const Bytes plain = ReadPlain("hiscores0.dat");
    ASSERT_EQ(plain.size(), 160u);
    EXPECT_EQ(Bytes(plain.begin(), plain.begin() + 32),
              (Bytes{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 0xA0, 0x86, 0x01, 0x00,  //
                     'A', 'B', 0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0x90, 0x5F, 0x01, 0x00}));
}

// A table our writer made loads as written and saves back byte for byte; a
// table loaded and saved loads again the same.
TEST_F(HiscoreFiles, RoundTrips)
{
    const std::vector<SHiscoreRow> rows = {
        {"TWELVELETTER", 0xFFFFFFFFu},
        {"TOP", 0x80000000u},
        {"MAX", 0x7FFFFFFFu},
        {"a.b9", 123456},
        {"X", 500},
        {"Y", 500},
        {"", 400},
        {"SPACE BAR", 3},
        {"Z", 1},
        {"LAST", 0},
    };
    Bytes file;
    std::string error;
    ASSERT_TRUE(WriteHiscoreFile(rows, &file, &error)) << error;
    ASSERT_TRUE(folder.WriteRaw("hiscores2.dat", file));
    SHiscoreTable t;
    ASSERT_TRUE(LoadHiscores(&app, &t, 2));
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(t.rows[i].name, rows[i].name) << "row " << i;
        EXPECT_EQ(t.rows[i].score, rows[i].score) << "row " << i;
    }
    ASSERT_TRUE(SaveHiscores(&app, t, 7));
    EXPECT_EQ(folder.ReadRaw("hiscores2.dat"), file);

    SHiscoreTable again;
    ASSERT_TRUE(LoadHiscores(&app, &again, 2));
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_STREQ(again.rows[i].name, t.rows[i].name);
        EXPECT_EQ(again.rows[i].score, t.rows[i].score);
    }
}

namespace
{
class CFailingCommit : public CFileCommit
{
public:
    bool Replace(const char*, const char*) override { return false; }
};
}  // namespace

// A save that cannot finish keeps the old file, leaves no temporary file and
// says so: the commit refuses the rename, or a folder stands where the
// temporary file would go (refused even to root), or there is no package.
TEST_F(HiscoreFiles, AFailedSaveKeepsTheOldFileAndReportsIt)
{
    ASSERT_TRUE(WritePlain("hiscores0.dat", kHandFile));
    const Bytes before = folder.ReadRaw("hiscores0.dat");
    SHiscoreTable t;
    DefaultHiscores(&t);

    CFailingCommit failing;
    SetFileCommit(&failing);
    const bool refused = SaveHiscores(&app, t, 0);
    SetFileCommit(nullptr);
    EXPECT_FALSE(refused);
    EXPECT_EQ(folder.ReadRaw("hiscores0.dat"), before);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("hiscores0.dat.tmp")));

    ASSERT_TRUE(std::filesystem::create_directory(folder.Path("hiscores0.dat.tmp")));
    EXPECT_FALSE(SaveHiscores(&app, t, 0));
    EXPECT_EQ(folder.ReadRaw("hiscores0.dat"), before);
    std::filesystem::remove(folder.Path("hiscores0.dat.tmp"));

    CEngine bare;
    EXPECT_FALSE(SaveHiscores(&bare, t, 0));
    EXPECT_FALSE(SaveHiscores(nullptr, t, 0));
    EXPECT_EQ(folder.ReadRaw("hiscores0.dat"), before);

    EXPECT_TRUE(SaveHiscores(&app, t, 0));  // and it works again once the way is clear
    EXPECT_NE(folder.ReadRaw("hiscores0.dat"), before);
}

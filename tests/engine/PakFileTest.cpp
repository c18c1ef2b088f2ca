/*
 * Tests the package reader by writing package images into a scratch data folder as data.pak,
 * opening them with CPakFile and checking lookup, loading and failure handling. Images are built
 * in three ways: byte by byte through PutEntry and Scrambled, by CPakWriter, or as the fixed
 * kGolden image. Each image is a 16-byte free header, a 4-byte entry count, 16-byte directory
 * entries, then entry data. Loads land either on the system heap (LoadEx with true, freed by
 * CountedFree) or on the engine heap (Load after Open with an engine, freed by EngineFree). The
 * failure tests compare heap counters or free bytes before and after, to show that rejected loads
 * give back every buffer they took.
 */
#include "engine/ByteStream.h"
#include "engine/CEngine.h"
#include "engine/CFileAccess.h"
#include "engine/CHeap.h"
#include "engine/CPakFile.h"
#include "engine/DataFolder.h"
#include "tests/support/TempDataFolder.h"
#include "tools/writers/ImpWriter.h"
#include "tools/writers/PakWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<u8>;

// A scratch data folder for one test; the working folder again afterwards.
// An engine object with its arena serves the engine-heap loads.
class PakTest : public ::testing::Test
{
protected:
    // m_engine is constructed before this body runs, so the heap is handed a live engine object;
    // later tests reach the heap through m_engine.heap.
    PakTest() { new CHeap(&m_engine); }
    CEngine m_engine;
    CTempDataFolder m_folder;

    // Stops the test before anything writes data.pak when the scratch folder has no path.
    void SetUp() override { ASSERT_FALSE(m_folder.Dir().empty()); }

    void WriteRaw(const std::string& name, const Bytes& bytes) { m_folder.WriteRaw(name, bytes); }
    Bytes ReadRaw(const std::string& name) { return m_folder.ReadRaw(name); }
    // Loads an entry on the system heap into a vector; nullopt-like flag.
    static bool LoadBytes(CPakFile& pak, const char* name, Bytes* out)
    {
        // The true flag takes the system heap, so the buffer must go back through CountedFree,
        // whose bytes g_heapCounters.systemBytes tracks. The copy length is the entry's unpacked
        // size as GetSize reports it.
        u8* p = pak.LoadEx(name, true);
        if (!p)
            return false;
        out->assign(p, p + pak.GetSize(name));
        CountedFree(p);
        return true;
    }
};

// Every byte from the count's end onwards is XORed with the key 0xE3.
Bytes Scrambled(Bytes image)
{
    // Bytes 0-19, the free header and the count, stay plain. XOR is its own inverse, so a second
    // call restores the image. Example: the first directory byte 0x78 is stored as 0x78 ^ 0xE3 =
    // 0x9B, while the count byte 0x02 at 16 stays 0x02.
    for (size_t i = 20; i < image.size(); ++i)
        image[i] ^= 0xE3;
    return image;
}

// Appends one directory entry as four little-endian words. The method shares the last word with
// the packed size, in its top byte, so packed sizes must stay below 2^24. Example: packed 6 with
// method 2 gives 0x02000006, stored as 06 00 00 02, as in kGolden.
void PutEntry(Bytes* image, u32 hash, u32 offset, u32 unpacked, u32 packed, u8 method)
{
    u8 e[16];
    StoreU32(e, hash);
    StoreU32(e + 4, offset);
    StoreU32(e + 8, unpacked);
    StoreU32(e + 12, packed | (static_cast<u32>(method) << 24));
    image->insert(image->end(), e, e + 16);
}

// Two entries written byte by byte: "abc" stored ("Hi!") and "a" in method 2
// (the one-byte stream 01 00 00 00 FF 40 that decodes to a single 0x00).
// hash("abc") = 0x12345678 + 0x61 << 8 + (0x62 * 2) << 16 + (0x63 * 3) << 24
//             = 0x3BF8B778; hash("a") = 0x12345678 + 0x6100 = 0x1234B778.
// Directory at 20 (2 x 16 bytes), data at 52 and 55.
const Bytes kGolden =
    Scrambled(
        {
            'Z',  'A',  'R',  'N',  'I',  'X',  ' ',  'P',  'A',  'C',  'K',  'A',
            'G',  'E',  '\r', '\n',  // free header
            0x02, 0x00, 0x00, 0x00,  // count, plain
            0x78, 0xB7, 0xF8, 0x3B, 0x34, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,
            0x03, 0x00, 0x00, 0x00, 0x78, 0xB7, 0x34, 0x12, 0x37, 0x00, 0x00, 0x00,
            0x01, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x02, 'H',  'i',  '!',  // at 52
            0x01, 0x00, 0x00, 0x00, 0xFF, 0x40,                               // at 55
        });
}  // namespace

TEST(PakHash, WorkedValues)
{
    // The shift cycles through 8, 16, 24 and 0 as the position runs 1, 2, 3, 4, and each byte is
    // weighted by its 1-based position. In the collision below, 'c' over 'a' adds 2 * 4 = 8 at
    // position 4 and '`' under 'a' subtracts 1 * 8 = 8 at position 8, both unshifted.
    EXPECT_EQ(CPakFile::HashName("abc"), 0x3BF8B778u);
    EXPECT_EQ(CPakFile::HashName(""), 0x12345678u);
    // Position 4 shifts by 0 again: + 0x64 * 4 = 0x190.
    EXPECT_EQ(CPakFile::HashName("abcd"), 0x3BF8B908u);
    // Bytes count as unsigned: 0xFF << 8.
    EXPECT_EQ(CPakFile::HashName("\xFF"), 0x12355578u);
    // Positions 4 and 8 both shift by 0: +2 at 4 and -1 at 8 cancel.
    EXPECT_EQ(CPakFile::HashName("aaaaaaaa"), CPakFile::HashName("aaacaaa`"));
}

// Path building is a global setting: an empty folder reads as ".", and "/" is kept without a
// second slash being added to the name.
TEST(DataFolder, BuildsPathsWithoutBound)
{
    SetDataFolder("");
    EXPECT_EQ(DataPath("game.cfg"), "./game.cfg");
    EXPECT_EQ(DataFolderName(), ".");
    SetDataFolder("/some/where");
    EXPECT_EQ(DataPath("game.cfg"), "/some/where/game.cfg");
    EXPECT_EQ(DataFolderName(), "/some/where");
    SetDataFolder("/");
    EXPECT_EQ(DataFolderName(), "/");
    // A folder of 202 characters shows that BuildPath does not cut long paths to a fixed length.
    const std::string deep = "/" + std::string(200, 'd') + "/";
    SetDataFolder(deep);
    CFileAccess files;
    EXPECT_EQ(files.BuildPath("hiscores0.dat"), deep + "hiscores0.dat");
    // Restores the empty folder so later tests do not resolve names under the made-up path.
    SetDataFolder("");
}

// Open with no engine still opens the package; the loads below ask for the system heap explicitly.
// Find returns the directory index or -1.
TEST_F(PakTest, GoldenTwoEntryPackage)
{
    WriteRaw("data.pak", kGolden);
    CPakFile pak;
    ASSERT_TRUE(pak.Open(nullptr));
    ASSERT_EQ(pak.Count(), 2u);
    EXPECT_EQ(pak.Find("abc"), 0);
    EXPECT_EQ(pak.Find("a"), 1);
    EXPECT_EQ(pak.Find("b"), -1);
    const CPakEntry e = pak.Entry(1);
    EXPECT_EQ(e.hash, 0x1234B778u);
    EXPECT_EQ(e.offset, 55u);
    EXPECT_EQ(e.unpackedSize, 1u);
    EXPECT_EQ(e.packedSize, 6u);
    EXPECT_EQ(e.method, 2);
    EXPECT_EQ(pak.GetSize("abc"), 3u);
    EXPECT_EQ(pak.GetSize("missing"), 0u);

    Bytes out;
    ASSERT_TRUE(LoadBytes(pak, "abc", &out));
    EXPECT_EQ(out, (Bytes{'H', 'i', '!'}));
    ASSERT_TRUE(LoadBytes(pak, "a", &out));
    EXPECT_EQ(out, Bytes{0x00});
    EXPECT_EQ(pak.LoadEx("missing", true), nullptr);

    u8 into[4] = {9, 9, 9, 9};
    // Capacity 2 is below the entry's 3 bytes, so the load fails before writing. With capacity 4,
    // exactly 3 bytes are written and into[3] keeps its 9.
    EXPECT_FALSE(pak.LoadInto("abc", into, 2));  // too small: untouched
    EXPECT_EQ(into[0], 9);
    EXPECT_TRUE(pak.LoadInto("abc", into, 4));
    EXPECT_EQ(into[2], '!');
    EXPECT_EQ(into[3], 9);
    EXPECT_FALSE(pak.LoadInto("missing", into, 4));
}

// The writer makes the same image from the same entries, signature and all.
TEST_F(PakTest, WriterMatchesGolden)
{
    // Equality with kGolden shows that the writer keeps the order of Add, places data right after
    // the directory, writes the same free header and applies the same scrambling.
    CPakWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Add("abc", {'H', 'i', '!'}, 0, &error)) << error;
    ASSERT_TRUE(writer.Add("a", {0x00}, 2, &error)) << error;
    Bytes image;
    ASSERT_TRUE(writer.Build(&image, &error)) << error;
    EXPECT_EQ(image, kGolden);
}

// A 20-byte file with count 0 is a valid empty package. Extract of index 0 fails because no index
// is in range.
TEST_F(PakTest, CountZeroOpensAndFindsNothing)
{
    Bytes image(16, 0);
    image.insert(image.end(), {0, 0, 0, 0});
    WriteRaw("data.pak", image);
    CPakFile pak;
    ASSERT_TRUE(pak.Open(nullptr));
    EXPECT_EQ(pak.Count(), 0u);
    for (const char* name : {"", "abc", "data.pak"})
    {
        EXPECT_EQ(pak.Find(name), -1);
        EXPECT_EQ(pak.GetSize(name), 0u);
        EXPECT_EQ(pak.LoadEx(name, true), nullptr);
    }
    EXPECT_FALSE(pak.Extract(0, nullptr, 0));
}

// Built by hand: the writer refuses a second entry with an equal hash.
TEST_F(PakTest, EqualHashesFindTheFirstEntry)
{
    // The directory ends at 20 + 3 * 16 = 68, so x, y and z sit at 68, 69 and 70. Two entries
    // share the hash of "abc"; the lookup stops at the first in directory order, index 1, which
    // loads 'y'.
    Bytes image(16, 0);
    image.insert(image.end(), {3, 0, 0, 0});
    PutEntry(&image, 0x11111111, 68, 1, 1, 0);
    PutEntry(&image, CPakFile::HashName("abc"), 69, 1, 1, 0);
    PutEntry(&image, CPakFile::HashName("abc"), 70, 1, 1, 0);
    image.insert(image.end(), {'x', 'y', 'z'});
    WriteRaw("data.pak", Scrambled(image));
    CPakFile pak;
    ASSERT_TRUE(pak.Open(nullptr));
    EXPECT_EQ(pak.Find("abc"), 1);
    Bytes out;
    ASSERT_TRUE(LoadBytes(pak, "abc", &out));
    EXPECT_EQ(out, Bytes{'y'});
}

TEST_F(PakTest, OpenRefusesDamagedPackages)
{
    auto header = [](u32 count)
    {
        Bytes image(16, 0);
        image.resize(20);
        StoreU32(image.data() + 16, count);
        return image;
    };
    // A count of 2 needs 20 + 2 * 16 = 52 bytes, but this image has 20 + 16 + 15 = 51.
    Bytes cut = header(2);
    PutEntry(&cut, 1, 52, 1, 1, 0);
    cut.resize(cut.size() + 15);  // second entry one byte short
    // Each refusal says what was wrong with which file in which folder.
    const std::string where = "\"data.pak\" in " + m_folder.Dir();
    const std::string unread = "cannot read the directory of " + where;
    struct Case
    {
        const char* what;
        Bytes image;
        bool present;
        std::string failure;
    };
    // The last case has 0x10000001 * 16 = 0x100000010, which is 16 in 32 bits and would seem to
    // need only one entry. Its refusal shows that the reader's bound does not wrap.
    const Case cases[] = {
        {"absent", {}, false, "cannot open " + where},
        {"empty", {}, true, where + " is empty"},
        {"shorter than the count", Bytes(18, 0), true, unread},
        {"directory cut short", cut, true, unread},
        {"count past any file", header(0xFFFFFFFFu), true, unread},
        {"count times 16 wraps 32 bits", header(0x10000001u), true, unread},
    };
    // The bound is exact: a file that ends with its directory opens.
    Bytes exact = header(1);
    // One entry ends the directory at 36, and the file is exactly 36 bytes long. The entry points
    // at offset 36 with size 0, so it reaches no data past the end.
    PutEntry(&exact, 1, 36, 0, 0, 0);
    WriteRaw("data.pak", exact);
    {
        CPakFile pak;
        EXPECT_TRUE(pak.Open(nullptr));
        EXPECT_EQ(pak.Count(), 1u);
        EXPECT_EQ(pak.OpenFailure(), "");
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The file is removed before each case so the absent case sees no file and the others
        // start fresh; the empty case writes zero bytes.
        std::remove(m_folder.Path("data.pak").c_str());
        if (c.present)
            WriteRaw("data.pak", c.image);
        CPakFile pak;
        EXPECT_FALSE(pak.Open(nullptr));
        EXPECT_EQ(pak.OpenFailure(), c.failure);
        EXPECT_EQ(pak.Count(), 0u);
        EXPECT_EQ(pak.Find("abc"), -1);
    }
}

TEST_F(PakTest, DamagedEntriesFailAndFreeTheirBuffer)
{
    const Bytes stream = {0x01, 0x00, 0x00, 0x00, 0xFF, 0x40};  // decodes to one 0x00
    Bytes image(16, 0);
    const u32 count = 11;
    image.insert(image.end(), {static_cast<u8>(count), 0, 0, 0});
    // 20 + 11 * 16 = 196: "data" fills bytes 196-199 and the 6-byte stream fills 200-205, ending
    // the file at 206. packed2 runs from 200 to 207, and short2's 3 bytes cannot hold the 4-byte
    // size at the stream's start.
    const u32 data = 20 + 16 * count;
    PutEntry(&image, CPakFile::HashName("ok"), data, 4, 4, 0);
    PutEntry(&image, CPakFile::HashName("offset"), data + 100, 4, 4, 0);
    PutEntry(&image, CPakFile::HashName("size"), data, 5000, 4, 0);
    PutEntry(&image, CPakFile::HashName("method1"), data, 4, 4, 1);
    PutEntry(&image, CPakFile::HashName("method5"), data, 4, 4, 5);
    PutEntry(&image, CPakFile::HashName("short2"), data + 4, 1, 3, 2);
    PutEntry(&image, CPakFile::HashName("mismatch2"), data + 4, 2, 6, 2);          // stream says 1
    PutEntry(&image, CPakFile::HashName("packed2"), data + 4, 1, 7, 2);            // one byte past the end
    PutEntry(&image, CPakFile::HashName("imp"), data, 4, 4, 3);                    // not an IMP image
    PutEntry(&image, CPakFile::HashName("ratio2"), data + 4, 6 * 1024 + 1, 6, 2);  // more than 1024 per byte
    PutEntry(&image, CPakFile::HashName("ratio2ok"), data + 4, 6 * 1024, 6, 2);
    image.insert(image.end(), {'d', 'a', 't', 'a'});
    image.insert(image.end(), stream.begin(), stream.end());
    WriteRaw("data.pak", Scrambled(image));

    CPakFile pak;
    ASSERT_TRUE(pak.Open(nullptr));
    Bytes out;
    ASSERT_TRUE(LoadBytes(pak, "ok", &out));
    EXPECT_EQ(out, (Bytes{'d', 'a', 't', 'a'}));
    // No method 2 stream unpacks to more than about 580 bytes per byte.
    EXPECT_TRUE(pak.EntryFits(static_cast<u32>(pak.Find("ratio2ok"))));
    EXPECT_FALSE(pak.EntryFits(static_cast<u32>(pak.Find("ratio2"))));
    // The 8000-byte buffer below holds every listed entry's unpacked size, so each failure comes
    // from the entry and not from the capacity.
    const u64 systemBefore = g_heapCounters.systemBytes;
    for (const char* name :
         {"offset", "size", "method1", "method5", "short2", "mismatch2", "packed2", "imp", "ratio2"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(pak.LoadEx(name, true), nullptr);
        u8 buffer[8000];
        EXPECT_FALSE(pak.LoadInto(name, buffer, sizeof buffer));
        EXPECT_FALSE(pak.Extract(static_cast<u32>(pak.Find(name)), buffer, sizeof buffer));
    }
    EXPECT_EQ(g_heapCounters.systemBytes, systemBefore);  // failed loads give back what they took
}

TEST_F(PakTest, TruncatedEntryDataFails)
{
    CPakWriter writer;
    std::string error;
    Bytes big(3000);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<u8>(i * 7 + (i >> 5));
    // The writer places data in Add order, so dropping the image's last byte only cuts the packed
    // entry; the stored entry still loads whole.
    ASSERT_TRUE(writer.Add("stored", big, 0, &error));
    ASSERT_TRUE(writer.Add("packed", big, 2, &error));
    Bytes image;
    ASSERT_TRUE(writer.Build(&image, &error));
    image.resize(image.size() - 1);  // the last entry loses its last byte
    WriteRaw("data.pak", image);
    CPakFile pak;
    ASSERT_TRUE(pak.Open(nullptr));
    Bytes out;
    ASSERT_TRUE(LoadBytes(pak, "stored", &out));
    EXPECT_EQ(out, big);
    EXPECT_FALSE(LoadBytes(pak, "packed", &out));
}

TEST_F(PakTest, WriterRoundTrips)
{
    auto text = [](size_t n)
    {
        Bytes b(n);
        // The 21-character phrase is shifted by (i / 997) & 3, so the repeats change every 997
        // bytes. ring.txt, at 9001 bytes, runs past a 4096-byte ring twice.
        for (size_t i = 0; i < n; ++i)
            b[i] = static_cast<u8>("level boss wave ship "[i % 21] + ((i / 997) & 3));
        return b;
    };
    auto noise = [](size_t n)
    {
        Bytes b(n);
        u32 x = 12345;
        for (u8& v : b)
        {
            // A linear congruential step whose top byte gives data with few repeats; at 100 KiB it
            // passes through the method 2 tests' rescaling sizes.
            x = x * 1103515245u + 12345u;
            v = static_cast<u8>(x >> 24);
        }
        return b;
    };
    struct Case
    {
        const char* name;
        Bytes data;
    };
    const Case cases[] = {
        {"one.bin", {0x5A}},
        {"odd.txt", text(333)},
        {"ring.txt", text(9001)},
        {"spaces.txt", Bytes(6000, ' ')},
        {"noise.bin", noise(100 * 1024)},
    };
    for (u8 method : {0, 2})
    {
        SCOPED_TRACE(static_cast<int>(method));
        CPakWriter writer;
        std::string error;
        for (const Case& c : cases)
            ASSERT_TRUE(writer.Add(c.name, c.data, method, &error)) << error;
        ASSERT_TRUE(writer.WriteFile(m_folder.Path("data.pak"), &error)) << error;
        CPakFile pak;
        ASSERT_TRUE(pak.Open(nullptr));
        ASSERT_EQ(pak.Count(), std::size(cases));
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(pak.Entry(static_cast<u32>(pak.Find(c.name))).method, method);
            Bytes out;
            ASSERT_TRUE(LoadBytes(pak, c.name, &out));
            EXPECT_EQ(out, c.data);
        }
    }
}

TEST(PakWriter, RefusesWhatTheReaderCannotTell)
{
    CPakWriter writer;
    std::string error;
    // Four refusals in turn: empty data, methods 1 and 3, and the hash collision worked out in
    // PakHash. The name is refused again even with another method, so Count stays 1.
    EXPECT_FALSE(writer.Add("empty", {}, 0, &error));
    EXPECT_NE(error.find("empty"), std::string::npos);
    EXPECT_FALSE(writer.Add("x", {1}, 1, &error));
    EXPECT_FALSE(writer.Add("x", {1}, 3, &error));
    ASSERT_TRUE(writer.Add("aaaaaaaa", {1}, 0, &error));
    EXPECT_FALSE(writer.Add("aaacaaa`", {2}, 0, &error));
    EXPECT_NE(error.find("hash"), std::string::npos);
    EXPECT_FALSE(writer.Add("aaaaaaaa", {2}, 2, &error));
    EXPECT_EQ(writer.Count(), 1u);
}

// Loose files are XORed with 0xE3 from byte 0, unlike package images, which start at byte 20. The
// caller's record is unchanged after the write, so the scrambling works on a copy.
TEST_F(PakTest, LooseFilesAreScrambledAndTheCallersBufferKept)
{
    WriteRaw("data.pak", kGolden);
    CPakFile pak;
    ASSERT_TRUE(pak.Open(nullptr));
    Bytes record(5000);
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<u8>(i);
    const Bytes copy = record;
    ASSERT_TRUE(pak.WriteFile("hiscores0.dat", record.data(), static_cast<u32>(record.size())));
    EXPECT_EQ(record, copy);
    const Bytes raw = ReadRaw("hiscores0.dat");
    ASSERT_EQ(raw.size(), record.size());
    EXPECT_EQ(raw[0], 0xE3);
    EXPECT_EQ(raw[4999], static_cast<u8>(4999 & 0xFF) ^ 0xE3);
    EXPECT_EQ(pak.FileSize("hiscores0.dat"), 5000u);
    Bytes back(6000, 0);
    // ReadFile returns the smaller of the file's size and the capacity: 5000 here and 10 below.
    EXPECT_EQ(pak.ReadFile("hiscores0.dat", back.data(), 6000), 5000u);
    back.resize(5000);
    EXPECT_EQ(back, record);
    EXPECT_EQ(pak.ReadFile("hiscores0.dat", back.data(), 10), 10u);  // bounded by the capacity
    EXPECT_EQ(pak.FileSize("absent.dat"), 0u);
    EXPECT_EQ(pak.ReadFile("absent.dat", back.data(), 10), 0u);
    EXPECT_EQ(pak.FileAccess()->ReadAt("absent.dat", back.data(), 100, 10), 0u);
    EXPECT_FALSE(pak.WriteFile("no/such/folder/x.dat", record.data(), 1));

    u32 size = 0;
    // LoadWhole allocates on the engine heap even though the package was opened without an engine.
    // For an absent file it returns null and sets the size to 0.
    u8* whole = pak.FileAccess()->LoadWhole("hiscores0.dat", &size);
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(m_engine.heap->Contains(whole));
    EXPECT_EQ(Bytes(whole, whole + size), record);
    EngineFree(whole);
    EXPECT_EQ(pak.FileAccess()->LoadWhole("absent.dat", &size), nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_F(PakTest, LoadWav8ClampsTheSampleCount)
{
    auto wav = [](u32 declared, const Bytes& samples)
    {
        // A 44-byte header with 'R' at 0 and the declared sample count at 40, followed by the
        // samples.
        Bytes b(44, 0);
        b[0] = 'R';
        StoreU32(b.data() + 40, declared);
        b.insert(b.end(), samples.begin(), samples.end());
        return b;
    };
    CPakWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Add("big.wav", wav(1000, {0, 128, 255, 127}), 2, &error));
    ASSERT_TRUE(writer.Add("part.wav", wav(2, {0, 128, 255, 127}), 0, &error));
    ASSERT_TRUE(writer.Add("none.wav", wav(0, {1, 2}), 0, &error));
    ASSERT_TRUE(writer.Add("short.wav", Bytes(43, 1), 0, &error));
    ASSERT_TRUE(writer.WriteFile(m_folder.Path("data.pak"), &error));
    CPakFile pak;
    ASSERT_TRUE(pak.Open(nullptr));

    struct Case
    {
        const char* name;
        Bytes samples;  // 127 - u for the counted samples
    };
    // Each counted sample u becomes the byte 127 - u: 0 gives 127, 128 gives 0xFF, 255 gives 0x80
    // and 127 gives 0. big.wav declares 1000 but holds 4 samples, so all 4 change. part.wav
    // declares 2, so its last two are left as they are. none.wav declares 0 and changes nothing,
    // and a 43-byte entry is too short for the header.
    const Case cases[] = {
        {"big.wav", {127, 0xFF, 0x80, 0}},
        {"part.wav", {127, 0xFF, 255, 127}},
        {"none.wav", {1, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        u8* p = pak.LoadWav8(c.name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p[0], 'R');
        EXPECT_EQ(Bytes(p + 44, p + 44 + c.samples.size()), c.samples);
        CountedFree(p);
    }
    EXPECT_EQ(pak.LoadWav8("short.wav"), nullptr);
    EXPECT_EQ(pak.LoadWav8("absent.wav"), nullptr);
}

TEST_F(PakTest, LoadTakesTheEngineHeap)
{
    WriteRaw("data.pak", kGolden);
    CPakFile pak;
    // Once the package has an engine, Load allocates on its heap, while LoadEx with true still
    // takes the system heap and is freed with EngineFreeEx and the same flag.
    ASSERT_TRUE(pak.Open(&m_engine));
    u8* p = pak.Load("abc");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(m_engine.heap->Contains(p));
    EXPECT_EQ(Bytes(p, p + 3), (Bytes{'H', 'i', '!'}));
    EngineFree(p);
    u8* q = pak.LoadEx("a", true);
    ASSERT_NE(q, nullptr);
    EXPECT_FALSE(m_engine.heap->Contains(q));
    EngineFreeEx(q, true);
}

// Methods 3 and 4 hold IMP images; every failure of the decoder, and output
// shorter than the entry's size, makes the load fail.
TEST_F(PakTest, ImpEntriesAndTheirFailures)
{
    SImpArchiveSpec spec;
    SImpFileSpec file;
    file.name = "level.dat";
    for (u32 i = 0; i < 3000; ++i)
        file.data.push_back(static_cast<u8>("boss wave "[i % 10] + (i / 500)));
    spec.files.push_back(file);
    // BuildImpImage reports the bytes its image should unpack to, checked here against the input.
    // Setting crcXor to 1 then builds an image whose CRC check fails.
    const SImpImage good = BuildImpImage(spec);
    ASSERT_EQ(good.expected, file.data);
    spec.files[0].crcXor = 1;
    const SImpImage badCrc = BuildImpImage(spec);
    Bytes badHeader = good.bytes;
    badHeader[40] ^= 0xFF;  // header check

    struct Entry
    {
        const char* name;
        const Bytes* data;
        u8 method;
        u32 unpacked;
    };
    const Entry entries[] = {
        {"m3", &good.bytes, 3, 3000},    {"m4", &good.bytes, 4, 3000},     {"crc", &badCrc.bytes, 3, 3000},
        {"header", &badHeader, 3, 3000}, {"longer", &good.bytes, 3, 3001},  // the image writes fewer bytes
    };
    const u32 count = static_cast<u32>(std::size(entries));
    Bytes image(16, 0);
    image.insert(image.end(), {static_cast<u8>(count), 0, 0, 0});
    Bytes data;
    // The directory of five entries ends at 20 + 5 * 16 = 100, and each image is appended in entry
    // order. The "longer" entry declares 3001 bytes for an image that writes 3000.
    u32 offset = 20 + 16 * count;
    for (const Entry& e : entries)
    {
        PutEntry(&image, CPakFile::HashName(e.name), offset, e.unpacked, static_cast<u32>(e.data->size()),
                 e.method);
        data.insert(data.end(), e.data->begin(), e.data->end());
        offset += static_cast<u32>(e.data->size());
    }
    image.insert(image.end(), data.begin(), data.end());
    WriteRaw("data.pak", Scrambled(image));

    CPakFile pak;
    ASSERT_TRUE(pak.Open(&m_engine));
    for (const char* name : {"m3", "m4"})
    {
        SCOPED_TRACE(name);
        u8* p = pak.Load(name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Bytes(p, p + 3000), file.data);
        EngineFree(p);
    }
    u32 freeBefore = 0;
    // The engine heap's free bytes are read before the failing loads, to show that each of them
    // returns its buffer.
    m_engine.heap->GetStats(&freeBefore, nullptr, nullptr);
    for (const char* name : {"crc", "header", "longer"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(pak.Load(name), nullptr);
        EXPECT_EQ(pak.LoadEx(name, true), nullptr);
    }
    u32 freeAfter = 0;
    m_engine.heap->GetStats(&freeAfter, nullptr, nullptr);
    EXPECT_EQ(freeAfter, freeBefore);  // failed loads give back what they took
}

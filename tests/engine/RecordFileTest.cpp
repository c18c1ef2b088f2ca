#include "engine/CRecordFile.h"

#include "engine/CEngine.h"
#include "engine/CPakFile.h"
#include "tests/support/TempDataFolder.h"
#include "tools/writers/PakWriter.h"
#include "tools/writers/RecordFileWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Bytes = std::vector<u8>;

namespace
{
// Each element is its record's address, so element and record indices can be
// compared; a record whose first byte is 0xFF gets no element.
class CTestRecordFile : public CRecordFile
{
public:
    explicit CTestRecordFile(u32 mode) : CRecordFile(nullptr, mode) {}
    ~CTestRecordFile() override { Clear(); }

    void* CreateElement(CEngine* engine, CByteCursor record) override
    {
        (void)engine;
        ++created;
        if (record.Has(1) && *record.pos == 0xFF)
            return nullptr;
        return const_cast<u8*>(record.pos);
    }
    void DestroyElement(void* element) override { destroyed.push_back(element); }

    int created = 0;
    std::vector<void*> destroyed;
};

Bytes ReadAll(CByteCursor c)
{
    Bytes out;
    while (c.Has(1))
        out.push_back(ReadU8(c));
    return out;
}

// Two records written by hand, stored in reverse order: record 1 = {01} at
// byte 16 (just after the 8-byte head and the 2 offsets), record 0 = {02 03}
// at byte 17; 19 bytes in all.
Bytes HandImage(u32 mode)
{
    const u8 offsets[3][2] = {{17, 16}, {9, 8}, {1, 0}};  // from 0, from 8, from 16
    return {19, 0, 0, 0, 2, 0, 0, 0, offsets[mode][0], 0, 0, 0, offsets[mode][1], 0, 0, 0, 0x01, 0x02, 0x03};
}
}  // namespace

TEST(RecordFile, HandWrittenImageInEveryMode)
{
    for (u32 mode = 0; mode < 3; ++mode)
    {
        const Bytes image = HandImage(mode);
        CTestRecordFile file(mode);
        EXPECT_EQ(file.LoadFromMemory(image.data(), image.size(), true), image.data() + 19) << mode;
        EXPECT_EQ(file.Count(), 2u);
        EXPECT_EQ(file.TotalSize(), 19u);
        EXPECT_EQ(file.RecordPtr(0), image.data() + 17) << mode;
        EXPECT_EQ(file.RecordPtr(1), image.data() + 16) << mode;
        // A record's cursor runs to the end of the file data.
        EXPECT_EQ(ReadAll(file.RecordCursor(0)), (Bytes{0x02, 0x03}));
        EXPECT_EQ(ReadAll(file.RecordCursor(1)), (Bytes{0x01, 0x02, 0x03}));
        ASSERT_EQ(file.ElementCount(), 2u);
        EXPECT_EQ(file.At(0), image.data() + 17);
        EXPECT_EQ(file.At(1), image.data() + 16);
        EXPECT_EQ(file.At(2), nullptr);
        EXPECT_EQ(file.RecordPtr(2), nullptr);
        EXPECT_TRUE(file.RecordCursor(2).overrun);
        EXPECT_FALSE(file.RecordCursor(2).Has(1));
    }
}

TEST(RecordFile, WriterImagesReadBackInEveryMode)
{
    const std::vector<Bytes> records = {{0x10, 0x11, 0x12}, {}, {0x30}, {0x40, 0x41}};
    for (u32 mode = 0; mode < 3; ++mode)
    {
        const Bytes image = CRecordFileWriter::Build(mode, records);
        CTestRecordFile file(mode);
        ASSERT_NE(file.LoadFromMemory(image.data(), image.size(), false), nullptr);
        ASSERT_EQ(file.Count(), 4u);
        EXPECT_EQ(file.ElementCount(), 0u);  // not asked for
        EXPECT_EQ(file.created, 0);
        for (u32 i = 0; i < 4; ++i)
        {
            CByteCursor c = file.RecordCursor(i);
            const Bytes head(c.pos, c.pos + records[i].size());
            EXPECT_EQ(head, records[i]) << "mode " << mode << " record " << i;
        }
    }
}

TEST(RecordFile, EmptyFileAndFilesBackToBack)
{
    // Mode 2 with no records: the table is empty and the bodies begin at 8.
    const Bytes empty = {12, 0, 0, 0, 0, 0, 0, 0, 0xEE, 0xEE, 0xEE, 0xEE};
    CTestRecordFile none(2);
    EXPECT_EQ(none.LoadFromMemory(empty.data(), empty.size(), true), empty.data() + 12);
    EXPECT_EQ(none.Count(), 0u);
    EXPECT_EQ(none.ElementCount(), 0u);
    EXPECT_EQ(none.RecordPtr(0), nullptr);

    Bytes both = CRecordFileWriter::Build(0, {{1, 2}, {3}});
    const size_t firstSize = both.size();
    const Bytes second = CRecordFileWriter::Build(2, {{4, 5, 6}});
    both.insert(both.end(), second.begin(), second.end());

    CTestRecordFile a(0), b(2);
    const u8* next = a.LoadFromMemory(both.data(), both.size(), true);
    ASSERT_EQ(next, both.data() + firstSize);
    const size_t left = both.size() - static_cast<size_t>(next - both.data());
    EXPECT_EQ(b.LoadFromMemory(next, left, true), both.data() + both.size());
    EXPECT_EQ(a.Count(), 2u);
    EXPECT_EQ(b.Count(), 1u);
    EXPECT_EQ(ReadAll(b.RecordCursor(0)), (Bytes{4, 5, 6}));
    // The first file's last record ends where the file does, not at the buffer's end.
    EXPECT_EQ(ReadAll(a.RecordCursor(1)), (Bytes{3}));
}

TEST(RecordFile, NoneIndicesAndMissingElements)
{
    // 0xFFFF + 2 records of one byte each; record 7 has no element.
    std::vector<Bytes> records(0x10001, Bytes{0x01});
    records[7] = {0xFF};
    const Bytes image = CRecordFileWriter::Build(2, records);
    CTestRecordFile file(2);
    ASSERT_NE(file.LoadFromMemory(image.data(), image.size(), true), nullptr);
    ASSERT_EQ(file.ElementCount(), 0x10001u);
    EXPECT_EQ(file.created, 0x10001);
    EXPECT_NE(file.At(0xBAD9), nullptr);
    EXPECT_EQ(file.At(0xBADA), nullptr);
    EXPECT_NE(file.At(0xBADB), nullptr);
    EXPECT_EQ(file.At(0xFFFF), nullptr);
    EXPECT_NE(file.At(0x10000), nullptr);
    EXPECT_EQ(file.At(0x10001), nullptr);
    EXPECT_EQ(file.At(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(file.At(7), nullptr);
    EXPECT_EQ(file.At(8), file.RecordPtr(8));
    EXPECT_EQ(file.RecordPtr(0xBADA), image.data() + 8 + 4 * 0x10001 + 0xBADA);  // the record itself is there
}

TEST(RecordFile, ClearDestroysEveryElementInOrder)
{
    const Bytes image = CRecordFileWriter::Build(1, {{1}, {0xFF}, {3}});
    CTestRecordFile file(1);
    file.LoadFromMemory(image.data(), image.size(), true);
    file.Clear();
    ASSERT_EQ(file.destroyed.size(), 3u);
    EXPECT_EQ(file.destroyed[0], file.RecordPtr(0));
    EXPECT_EQ(file.destroyed[1], nullptr);
    EXPECT_EQ(file.destroyed[2], file.RecordPtr(2));
    EXPECT_EQ(file.ElementCount(), 0u);
    EXPECT_EQ(file.Count(), 3u);  // the data stays
}

TEST(RecordFile, DamagedFilesAreRefused)
{
    // A good mode-0 file: 2 records, 17 bytes: head, offsets 16 and 16, one byte.
    const Bytes good = {17, 0, 0, 0, 2, 0, 0, 0, 16, 0, 0, 0, 16, 0, 0, 0, 0x55};
    struct Case
    {
        const char* what;
        Bytes image;
        size_t size;
        u32 mode;
    };
    auto patched = [&](size_t at, u8 v)
    {
        Bytes b = good;
        b[at] = v;
        return b;
    };
    const Case cases[] = {
        {"shorter than a head", Bytes{17, 0, 0, 0, 2, 0, 0}, 7, 0},
        {"total size past the data", good, 16, 0},
        {"total size larger than the data", patched(0, 18), 17, 0},
        {"count too large for the total", patched(4, 3), 17, 0},
        {"count near 2^32", patched(7, 0x40), 17, 0},
        {"offset past the end", patched(12, 18), 17, 0},
        {"offset past the end in mode 1", good, 17, 1},  // 8 + 16 = 24 > 17
        {"offset past the end in mode 2", good, 17, 2},  // 16 + 16 = 32 > 17
        {"offset beyond 32 bits", patched(15, 0xFF), 17, 0},
        {"unknown offset mode", good, 17, 3},
        {"total below the table", patched(0, 12), 17, 0},
    };
    for (const Case& c : cases)
    {
        // Load a good file first: a refused one must leave nothing behind.
        CTestRecordFile file(c.mode);
        const Bytes ok = CRecordFileWriter::Build(c.mode < 3 ? c.mode : 0, {{1}});
        if (c.mode < 3)
        {
            ASSERT_NE(file.LoadFromMemory(ok.data(), ok.size(), true), nullptr);
        }
        EXPECT_EQ(file.LoadFromMemory(c.image.data(), c.size, true), nullptr) << c.what;
        EXPECT_EQ(file.Count(), 0u) << c.what;
        EXPECT_EQ(file.ElementCount(), 0u) << c.what;
        EXPECT_EQ(file.RecordPtr(0), nullptr) << c.what;
        EXPECT_EQ(file.At(0), nullptr) << c.what;
        EXPECT_EQ(file.Data(), nullptr) << c.what;
    }
    // An empty record exactly at the end is fine.
    CTestRecordFile file(0);
    const Bytes atEnd = patched(12, 17);
    ASSERT_NE(file.LoadFromMemory(atEnd.data(), atEnd.size(), true), nullptr);
    EXPECT_EQ(file.RecordPtr(1), atEnd.data() + 17);
    EXPECT_FALSE(file.RecordCursor(1).Has(1));
    EXPECT_EQ(file.LoadFromMemory(nullptr, 100, true), nullptr);
}

TEST(RecordFile, LoadWithoutPackage)
{
    CTestRecordFile file(0);
    EXPECT_EQ(file.Load("absent.dat", true), 0u);  // no engine, so no package
    EXPECT_EQ(file.Count(), 0u);
}

// Loading through a package in a scratch data folder. The data lands on the
// engine heap whichever heap flag is given (the package is asked with flag 0),
// and goes back to it when the file is replaced or destroyed.
TEST(RecordFile, LoadFromPackage)
{
    CEngine engine;
    new CHeap(&engine);
    u32 freeBefore = 0;
    engine.heap->GetStats(&freeBefore, nullptr, nullptr);

    CTempDataFolder folder;
    ASSERT_FALSE(folder.Dir().empty());

    const Bytes good = CRecordFileWriter::Build(1, {{7, 8}, {9}});
    Bytes longHead = good;
    longHead[0] = static_cast<u8>(good.size() + 1);  // claims one byte more than the entry has
    CPakWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Add("good.dat", good, 0, &error)) << error;
    ASSERT_TRUE(writer.Add("packed.dat", good, 2, &error)) << error;
    ASSERT_TRUE(writer.Add("long.dat", longHead, 0, &error)) << error;
    ASSERT_TRUE(writer.WriteFile(folder.Path("data.pak"), &error)) << error;

    {
        CPakFile pak;
        ASSERT_TRUE(pak.Open(nullptr));
        for (const bool useSystemHeap : {false, true})
            for (const char* name : {"good.dat", "packed.dat"})
            {
                CTestRecordFile file(1);
                ASSERT_EQ(file.Load(name, true, useSystemHeap, &pak), 2u) << name;
                EXPECT_TRUE(engine.heap->Contains(file.Data())) << name << " " << useSystemHeap;
                EXPECT_EQ(file.TotalSize(), good.size());
                EXPECT_EQ(ReadAll(file.RecordCursor(0)), (Bytes{7, 8, 9}));
                EXPECT_EQ(file.ElementCount(), 2u);
                // Loading again replaces the file, and a refused one leaves nothing.
                EXPECT_EQ(file.Load("long.dat", true, true, &pak), 0u);
                EXPECT_EQ(file.Count(), 0u);
                EXPECT_EQ(file.ElementCount(), 0u);
                EXPECT_EQ(file.Data(), nullptr);
                EXPECT_EQ(file.Load("absent.dat", true, true, &pak), 0u);
                ASSERT_EQ(file.Load(name, false, useSystemHeap, &pak), 2u);  // freed by the destructor
            }
    }
    u32 freeAfter = 0;
    engine.heap->GetStats(&freeAfter, nullptr, nullptr);
    EXPECT_EQ(freeAfter, freeBefore);
}

// Without an engine heap no element can be made: the elements are all null,
// but there is still one per record.
TEST(RecordFile, PlainRecordFileWithoutHeap)
{
    const Bytes image = CRecordFileWriter::Build(0, {{1}, {2}});
    CPlainRecordFile file(nullptr, 0);
    ASSERT_NE(file.LoadFromMemory(image.data(), image.size(), true), nullptr);
    EXPECT_EQ(file.ElementCount(), 2u);
    EXPECT_EQ(file.At(0), nullptr);
    EXPECT_EQ(ReadAll(file.RecordCursor(1)), (Bytes{2}));
}

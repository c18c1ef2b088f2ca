/*
 * Checks two writers by their exact bytes. CByteWriter chains little-endian puts, patches bytes in
 * place, and pads and hands back its buffer. CRecordFileWriter writes a size-and-count head, an
 * offset table and the record bodies.
 */
#include "tools/writers/ByteWriter.h"
#include "tools/writers/RecordFileWriter.h"

#include <gtest/gtest.h>

using Bytes = std::vector<u8>;

TEST(ByteWriter, LittleEndianValuesAndPatches)
{
    CByteWriter w;
    // U8 keeps only the low byte of 0x101, and the signed puts store two's complement, so -3
    // becomes FD FF FF FF.
    w.U8(0x101).U16(0x0302).U32(0x07060504).S8(-1).S16(-2).S32(-3);
    EXPECT_EQ(w.Data(),
              (Bytes{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xFF, 0xFE, 0xFF, 0xFD, 0xFF, 0xFF, 0xFF}));
    w.PatchU32(1, 0xAABBCCDD);
    // A patch overwrites bytes and never grows the buffer: offset 12 replaces the last two bytes,
    // and Size stays 14.
    w.PatchU16(12, 0x1234);
    w.PatchU8(0, 9);
    EXPECT_EQ(w.Data(),
              (Bytes{0x09, 0xDD, 0xCC, 0xBB, 0xAA, 0x06, 0x07, 0xFF, 0xFE, 0xFF, 0xFD, 0xFF, 0x34, 0x12}));
    EXPECT_EQ(w.Size(), 14u);
}

TEST(ByteWriter, TextZerosAndAlignment)
{
    CByteWriter w;
    // "ab" and its terminator are 3 bytes, padded to 4; two zeros reach 6, padded to 8; the last
    // Align, already at 8, adds nothing.
    w.CString("ab").Align(4).Zeros(2).Align(4).Align(4);
    const u8 raw[] = {7, 8};
    w.Bytes(raw, 2).Bytes(Bytes{9});
    EXPECT_EQ(w.Data(), (Bytes{'a', 'b', 0, 0, 0, 0, 0, 0, 7, 8, 9}));
    const Bytes taken = w.Take();
    EXPECT_EQ(taken.size(), 11u);
}

// Records {AA}, {BB CC}, {}: the table ends at 8 + 3 * 4 = 20, the bodies sit
// at 20, 21 and 23, and the file is 23 bytes long.
TEST(RecordFileWriter, OffsetsInEachMode)
{
    const std::vector<Bytes> records = {{0xAA}, {0xBB, 0xCC}, {}};
    const Bytes head = {23, 0, 0, 0, 3, 0, 0, 0};
    const Bytes tail = {0xAA, 0xBB, 0xCC};
    struct Case
    {
        u32 mode;
        u8 offsets[3];
    };
    // For the first body at 20, mode 0 gives 20 from the file start, mode 1 gives 12 from the
    // table at 8, and mode 2 gives 0 from the bodies.
    const Case cases[] = {{0, {20, 21, 23}}, {1, {12, 13, 15}}, {2, {0, 1, 3}}};
    for (const Case& c : cases)
    {
        Bytes expected = head;
        for (u8 o : c.offsets)
            expected.insert(expected.end(), {o, 0, 0, 0});
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(CRecordFileWriter::Build(c.mode, records), expected) << "mode " << c.mode;
    }
}

TEST(RecordFileWriter, EmptyFileIsItsHead)
{
    EXPECT_EQ(CRecordFileWriter(2).Build(), (Bytes{8, 0, 0, 0, 0, 0, 0, 0}));
    CRecordFileWriter w(0);
    CByteWriter body;
    body.U16(0xBEEF);
    EXPECT_EQ(w.Add(body), 0u);
    EXPECT_EQ(w.Count(), 1u);
    EXPECT_EQ(w.Build(), (Bytes{14, 0, 0, 0, 1, 0, 0, 0, 12, 0, 0, 0, 0xEF, 0xBE}));
}

/*
 * Collects record bodies in memory and lays them out only when Build runs: a size word, the count,
 * an offset table, then the bodies in the order they were added.
 */
#include "tools/writers/RecordFileWriter.h"

size_t CRecordFileWriter::Add(const std::vector<u8>& body)
{
    m_records.push_back(body);
    return m_records.size() - 1;
}

std::vector<u8> CRecordFileWriter::Build() const
{
    const u32 count = static_cast<u32>(m_records.size());
    const u32 tableEnd = 8 + 4 * count;
    // Any mode other than 0 or 1 counts from the table's end. Example: two bodies of 5 and 3 bytes
    // give tableEnd 16 and offsets 16, 21 in mode 0; 8, 13 in mode 1; 0, 5 in mode 2.
    const u32 base = m_mode == 0 ? 0 : m_mode == 1 ? 8 : tableEnd;

    CByteWriter out;
    out.U32(0).U32(count);  // total size patched below
    u32 at = tableEnd;
    for (const std::vector<u8>& body : m_records)
    {
        out.U32(at - base);
        at += static_cast<u32>(body.size());
    }
    for (const std::vector<u8>& body : m_records)
        out.Bytes(body);
    // The size word is written as 0 first and filled in once every byte is out; it covers the
    // whole file, 24 bytes in that example.
    out.PatchU32(0, static_cast<u32>(out.Size()));
    return out.Take();
}

std::vector<u8> CRecordFileWriter::Build(u32 offsetMode, const std::vector<std::vector<u8>>& records)
{
    CRecordFileWriter writer(offsetMode);
    for (const std::vector<u8>& body : records)
        writer.Add(body);
    return writer.Build();
}

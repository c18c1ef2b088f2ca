// Writes a record file: u32 total size, u32 record count N, N u32 offsets,
// then the record bodies back to back, each offset counted from where the
// reader's offset mode says (0: file start, 1: byte 8, 2: end of the table).
#pragma once

#include "tools/writers/ByteWriter.h"

#include <vector>

class CRecordFileWriter
{
public:
    explicit CRecordFileWriter(u32 offsetMode) : m_mode(offsetMode) {}

    // Appends a record; returns its index.
    size_t Add(const std::vector<u8>& body);
    size_t Add(const CByteWriter& body) { return Add(body.Data()); }
    size_t Count() const { return m_records.size(); }

    std::vector<u8> Build() const;

    static std::vector<u8> Build(u32 offsetMode, const std::vector<std::vector<u8>>& records);

private:
    u32 m_mode;
    std::vector<std::vector<u8>> m_records;
};

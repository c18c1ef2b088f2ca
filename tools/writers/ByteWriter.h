// Little-endian byte writer for building data files.
#pragma once

#include "engine/Types.h"

#include <string>
#include <utility>
#include <vector>

class CByteWriter
{
public:
    CByteWriter& U8(u32 v);
    CByteWriter& U16(u32 v);
    CByteWriter& U32(u32 v);
    CByteWriter& S8(i32 v) { return U8(static_cast<u32>(v)); }
    CByteWriter& S16(i32 v) { return U16(static_cast<u32>(v)); }
    CByteWriter& S32(i32 v) { return U32(static_cast<u32>(v)); }
    CByteWriter& Bytes(const void* data, size_t size);
    CByteWriter& Bytes(const std::vector<u8>& data) { return Bytes(data.data(), data.size()); }
    CByteWriter& Zeros(size_t count);
    // The text and its terminating zero.
    CByteWriter& CString(const std::string& text);
    // Zero bytes up to the next multiple of alignment.
    CByteWriter& Align(size_t alignment);

    // Overwrite bytes already written (the range must lie inside the data).
    void PatchU8(size_t offset, u32 v);
    void PatchU16(size_t offset, u32 v);
    void PatchU32(size_t offset, u32 v);

    size_t Size() const { return m_data.size(); }
    const std::vector<u8>& Data() const { return m_data; }
    std::vector<u8> Take() { return std::move(m_data); }

private:
    std::vector<u8> m_data;
};

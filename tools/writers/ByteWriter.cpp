/*
 * Appends integers, raw bytes, zero runs and zero-terminated text to one growing byte vector, low
 * byte first, and returns the writer so calls can chain. Wider writes are built from narrower
 * ones. The patch calls later overwrite bytes already written and abort on any range past the end.
 */
#include "tools/writers/ByteWriter.h"

#include <cstdlib>
#include <cstring>

CByteWriter& CByteWriter::U8(u32 v)
{
    m_data.push_back(static_cast<u8>(v));
    return *this;
}

CByteWriter& CByteWriter::U16(u32 v)
{
    U8(v);
    // Low byte first, then bits 8-15, giving little-endian order.
    return U8(v >> 8);
}

CByteWriter& CByteWriter::U32(u32 v)
{
    U16(v);
    return U16(v >> 16);
}

CByteWriter& CByteWriter::Bytes(const void* data, size_t size)
{
    const u8* p = static_cast<const u8*>(data);
    if (size)
        m_data.insert(m_data.end(), p, p + size);
    return *this;
}

CByteWriter& CByteWriter::Zeros(size_t count)
{
    m_data.resize(m_data.size() + count, 0);
    return *this;
}

CByteWriter& CByteWriter::CString(const std::string& text)
{
    Bytes(text.data(), text.size());
    return U8(0);
}

CByteWriter& CByteWriter::Align(size_t alignment)
{
    // For example, size 5 and alignment 4 add (4 - 1) % 4 = 3 zeros; size 8 adds (4 - 0) % 4 = 0.
    if (alignment > 1)
        Zeros((alignment - m_data.size() % alignment) % alignment);
    return *this;
}

// A patch outside the data is a bug in the tool that asked for it.
static void CheckRange(size_t offset, size_t width, size_t size)
{
    // Testing offset first keeps size - offset from wrapping below zero.
    if (offset > size || width > size - offset)
        std::abort();
}

void CByteWriter::PatchU8(size_t offset, u32 v)
{
    CheckRange(offset, 1, m_data.size());
    m_data[offset] = static_cast<u8>(v);
}

void CByteWriter::PatchU16(size_t offset, u32 v)
{
    CheckRange(offset, 2, m_data.size());
    m_data[offset] = static_cast<u8>(v);
    m_data[offset + 1] = static_cast<u8>(v >> 8);
}

void CByteWriter::PatchU32(size_t offset, u32 v)
{
    CheckRange(offset, 4, m_data.size());
    for (int i = 0; i < 4; ++i)
        m_data[offset + i] = static_cast<u8>(v >> (8 * i));
}

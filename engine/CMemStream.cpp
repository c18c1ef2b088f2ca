/*
 * Reads and writes a caller-owned block of memory through one moving position. Read and Write both
 * ask Transfer how many whole elements fit between the position and the size, copy that many and
 * advance the position by the bytes moved, so the overflow flag reflects the latest transfer. Seek
 * moves the position without bounds, and a position past the size simply leaves no room.
 */
#include "engine/CMemStream.h"

#include <cstring>

// A null base gets size 0, so no transfer ever copies through it.
CMemStream::CMemStream(void* base, u32 size, u16 flag)
    : m_base(static_cast<u8*>(base)), m_size(base ? size : 0), m_flag(flag), m_writable(true)
{
}

CMemStream::CMemStream(const void* base, u32 size, u16 flag)
    : m_base(static_cast<u8*>(const_cast<void*>(base))), m_size(base ? size : 0), m_flag(flag),
      m_writable(false)
{
}

// Number of whole elements that fit between the position and the size; sets
// or clears the overflow flag.
u32 CMemStream::Transfer(u32 elementSize, u32 count)
{
    if (elementSize == 0 || count == 0)
    {
        m_overflow = 0;
        return count;
    }
    const u64 room = m_position < m_size ? m_size - m_position : 0;
    // Widened to 64 bits so a huge count cannot wrap the product below room.
    const u64 wanted = static_cast<u64>(elementSize) * count;
    if (wanted <= room)
    {
        m_overflow = 0;
        return count;
    }
    m_overflow = 1;
    // Room 10, elements of 4, count 3: 12 wanted, 2 returned, 8 bytes moved.
    return static_cast<u32>(room / elementSize);
}

u32 CMemStream::Read(void* destination, u32 elementSize, u32 count)
{
    const u32 n = Transfer(elementSize, count);
    const u32 bytes = n * elementSize;
    if (bytes != 0)
    {
        std::memcpy(destination, m_base + m_position, bytes);
        m_position += bytes;
    }
    return n;
}

u32 CMemStream::Write(const void* source, u32 elementSize, u32 count)
{
    if (!m_writable && elementSize != 0 && count != 0)
    {
        m_overflow = 1;
        return 0;
    }
    const u32 n = Transfer(elementSize, count);
    const u32 bytes = n * elementSize;
    if (bytes != 0)
    {
        std::memcpy(m_base + m_position, source, bytes);
        m_position += bytes;
    }
    return n;
}

void CMemStream::Seek(i32 offset, int origin)
{
    switch (origin)
    {
    case 0:
        m_position += static_cast<u32>(offset);
        break;  // wraps as the position word did
    case 1:
        m_position = m_size;
        break;
    case 2:
        m_position = static_cast<u32>(offset);
        break;
    default:
        break;
    }
}

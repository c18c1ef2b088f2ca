// A bounded byte stream over a block of memory.
//
// The IMP decoder reads its packed image and writes the unpacked files
// through two of these. Both directions stop at the stream's size: a read or
// write that would run past it moves only the whole elements that fit, sets
// the overflow flag and returns the short count.
#pragma once

#include "engine/Types.h"

class CMemStream
{
public:
    // A stream that can be read and written.
    CMemStream(void* base, u32 size, u16 flag = 0);
    // A read-only stream: Write moves nothing and reports the overflow.
    CMemStream(const void* base, u32 size, u16 flag = 0);

    // Copies up to count elements from the position; returns the whole
    // elements copied (count unless the size was reached).
    u32 Read(void* destination, u32 elementSize, u32 count);
    // Copies up to count elements to the position; returns the whole elements
    // written (count unless the size was reached).
    u32 Write(const void* source, u32 elementSize, u32 count);
    // Origin 0: position += offset; 1: position = size; 2: position = offset.
    void Seek(i32 offset, int origin);

    u32 Position() const { return m_position; }
    u32 Size() const { return m_size; }
    u16 Flag() const { return m_flag; }
    bool Overflow() const { return m_overflow != 0; }

private:
    u32 Transfer(u32 elementSize, u32 count);

    u8* m_base;
    u32 m_position = 0;
    u32 m_size;
    u16 m_flag;
    u8 m_overflow = 0;
    bool m_writable;
};

// Byte-stream readers: little-endian, unaligned, each read advances a cursor.
//
// Every data file is walked with a cursor that knows where its data ends; a
// read past the end yields zero bytes and marks the cursor as overrun, so a
// damaged file gives wrong values but never reads outside its buffer.
#pragma once

#include "engine/Types.h"

class CByteCursor
{
public:
    const u8* pos = nullptr;
    const u8* end = nullptr;
    bool overrun = false;

    CByteCursor() = default;
    CByteCursor(const u8* p, const u8* e) : pos(p), end(e) {}
    CByteCursor(const void* p, size_t size)
        : pos(static_cast<const u8*>(p)), end(static_cast<const u8*>(p) + size)
    {
    }

    size_t Remaining() const { return pos < end ? static_cast<size_t>(end - pos) : 0; }
    bool Has(size_t n) const { return Remaining() >= n; }
    void Skip(size_t n)
    {
        if (!Has(n))
        {
            overrun = true;
            pos = end;
            return;
        }
        pos += n;
    }
    // A cursor on the same data, n bytes on (clamped to the end).
    CByteCursor At(size_t offset) const
    {
        CByteCursor c = *this;
        c.Skip(offset);
        return c;
    }
};

inline u8 ReadU8(CByteCursor& c)
{
    if (!c.Has(1))
    {
        c.overrun = true;
        c.pos = c.end;
        return 0;
    }
    return *c.pos++;
}
inline i8 ReadS8(CByteCursor& c)
{
    return static_cast<i8>(ReadU8(c));
}
inline u16 ReadU16(CByteCursor& c)
{
    if (!c.Has(2))
    {
        c.overrun = true;
        c.pos = c.end;
        return 0;
    }
    u16 v = static_cast<u16>(c.pos[0] | (c.pos[1] << 8));
    c.pos += 2;
    return v;
}
inline i16 ReadS16(CByteCursor& c)
{
    return static_cast<i16>(ReadU16(c));
}
inline u32 ReadU32(CByteCursor& c)
{
    if (!c.Has(4))
    {
        c.overrun = true;
        c.pos = c.end;
        return 0;
    }
    u32 v = static_cast<u32>(c.pos[0]) | (static_cast<u32>(c.pos[1]) << 8) |
            (static_cast<u32>(c.pos[2]) << 16) | (static_cast<u32>(c.pos[3]) << 24);
    c.pos += 4;
    return v;
}
inline i32 ReadS32(CByteCursor& c)
{
    return static_cast<i32>(ReadU32(c));
}

// Little-endian loads from a buffer the caller has already bounds-checked.
inline u16 LoadU16(const u8* p)
{
    return static_cast<u16>(p[0] | (p[1] << 8));
}
inline u32 LoadU32(const u8* p)
{
    return static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) | (static_cast<u32>(p[2]) << 16) |
           (static_cast<u32>(p[3]) << 24);
}
inline void StoreU16(u8* p, u16 v)
{
    p[0] = static_cast<u8>(v);
    p[1] = static_cast<u8>(v >> 8);
}
inline void StoreU32(u8* p, u32 v)
{
    p[0] = static_cast<u8>(v);
    p[1] = static_cast<u8>(v >> 8);
    p[2] = static_cast<u8>(v >> 16);
    p[3] = static_cast<u8>(v >> 24);
}

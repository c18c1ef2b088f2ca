#include "tools/writers/WeaponWriter.h"

#include "tools/writers/ByteWriter.h"

namespace
{
constexpr int kKinds = 15;

// Each kind's tail rows in order: S the speed row, C the four chances, R any
// other u32 row, H a u16 row with 2 bytes of padding, h a u16 row, B a byte
// with 3 bytes of padding.
const char* const kTailLayout[kKinds] = {
    "SC",    "SC", "RSC",         "SRRRRRRRRCR",  "S",  "SR",  "RS",     "SH",
    "SRRRC", "C",  "SRRRRRRRRCR", "SRRRRRRRRCRR", "HB", "SHR", "SRhhhh",
};

void WriteTail(CByteWriter& w, int kind, const SWeaponDesc& desc)
{
    u32 fill = desc.fill;
    for (const char* p = kTailLayout[kind]; *p; ++p)
    {
        switch (*p)
        {
        case 'S':
            for (const u32 v : desc.speed)
                w.U32(v);
            break;
        case 'C':
            for (const u32 v : desc.chance)
                w.U32(v);
            break;
        case 'R':
            for (int i = 0; i < 5; ++i)
                w.U32(fill++);
            break;
        case 'H':
        case 'h':
            for (int i = 0; i < 5; ++i)
                w.U16(fill++);
            if (*p == 'H')
                w.Zeros(2);
            break;
        case 'B':
            w.U8(fill++).Zeros(3);
            break;
        default:
            break;
        }
    }
}
}  // namespace

std::vector<u8> WeaponRecordBytes(int kind, const SWeaponDesc& desc)
{
    CByteWriter w;
    w.U32(desc.bulletExplosion);
    for (const u32 v : desc.fireInterval)
        w.U32(v);
    for (const u32 v : desc.damage)
        w.U32(v);
    if (!desc.rawTail && kind >= 0 && kind < kKinds)
        WriteTail(w, kind, desc);
    w.Bytes(desc.extra);
    return w.Take();
}

std::vector<u8> WeaponFile(const std::vector<SWeaponDesc>& kinds)
{
    std::vector<std::vector<u8>> records;
    for (int kind = 0; kind < kKinds; ++kind)
        records.push_back(kind < static_cast<int>(kinds.size()) ? WeaponRecordBytes(kind, kinds[kind])
                                                                : std::vector<u8>());
    return WeaponFile(records);
}

std::vector<u8> WeaponFile(const std::vector<std::vector<u8>>& records, u32 head)
{
    CByteWriter w;
    w.U32(head);
    for (const std::vector<u8>& r : records)
        w.U32(static_cast<u32>(r.size() + 4)).Bytes(r);
    return w.Take();
}

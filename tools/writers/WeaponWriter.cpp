#include "tools/writers/WeaponWriter.h"

#include "tools/writers/ByteWriter.h"

namespace
{
constexpr int kKinds = 15;

// Each kind's tail in order: S the speed row, C the four chances, R any
// other u32 row, H a u16 row with 2 bytes of padding, h a u16 row, B a byte
// with 3 bytes of padding, s the shot sprite records, p the particle ones.
const char* const kTailLayout[kKinds] = {
    "SCs",     "SCs", "RSCs",          "SRRRRRRRRCRsp",  "Ss",  "SRs",  "RSs",     "SHs",
    "SRRRCsp", "Cs",  "SRRRRRRRRCRsp", "SRRRRRRRRCRRsp", "HBs", "SHRs", "SRhhhhs",
};

void WriteTail(CByteWriter& w, int kind, const SWeaponDesc& desc)
{
    u32 fill = desc.fill;
    size_t row = 0;
    // The next other row: the one given, or five fill values.
    auto next = [&]()
    {
        std::array<u32, 5> values;
        if (row < desc.rows.size())
            values = desc.rows[row];
        else
            for (u32& v : values)
                v = fill++;
        ++row;
        return values;
    };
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
            for (const u32 v : next())
                w.U32(v);
            break;
        case 'H':
        case 'h':
            for (const u32 v : next())
                w.U16(static_cast<u16>(v));
            if (*p == 'H')
                w.Zeros(2);
            break;
        case 'B':
            if (row < desc.rows.size())
                w.U8(static_cast<u8>(desc.rows[row++][0])).Zeros(3);
            else
            {
                ++row;
                w.U8(static_cast<u8>(fill++)).Zeros(3);
            }
            break;
        case 's':
            for (const std::vector<u8>& r : desc.sprites)
                w.Bytes(r);
            break;
        case 'p':
            for (const std::vector<u8>& r : desc.particles)
                w.Bytes(r);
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

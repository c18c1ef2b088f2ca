#include "frontend/CGameOptions.h"

#include "engine/ByteStream.h"

namespace
{
constexpr u8 kOptionMax = 2;

u8 ClampOption(u8 v)
{
    return v > kOptionMax ? kOptionMax : v;
}
}  // namespace

CGameOptions::CGameOptions() = default;

void CGameOptions::Reset()
{
    CSettings::Reset();
    fireMode = 1;
    hiscoreTable = 1;
}

u32 CGameOptions::Read(CEngine* engine, const u8* image)
{
    (void)engine;
    if (!image)
        return kImageSize;
    // The file may come from elsewhere: keep both options in their range.
    fireMode = ClampOption(image[4]);
    hiscoreTable = ClampOption(image[5]);
    return kImageSize;
}

u32 CGameOptions::Write(CEngine* engine, u8* image)
{
    (void)engine;
    if (!image)
        return kImageSize;
    StoreU32(image, 0);
    image[4] = fireMode;
    image[5] = hiscoreTable;
    image[6] = 0;  // spare bytes: written as zeros, never read
    image[7] = 0;
    return kImageSize;
}

#include "game/CPaletteFlash.h"

#include <cstring>

#include "audio/GameSound.h"
#include "engine/CEngine.h"
#include "scene/CObjectList.h"

namespace
{
constexpr u32 kBackupBytes = CPaletteFlash::kEntries * sizeof(u16);
constexpr u32 kMaxCount = 0xFFFFFFFFu / sizeof(u16*);
constexpr u32 kPitchMask = 0;

// RGB565 levels; every one leaves bit 5 (the low green bit) clear, so the
// channels stay equal five-bit grey steps.
constexpr u16 kGrey30 = 0xF79E;
constexpr u16 kGrey24 = 0xC618;
constexpr u16 kGrey16 = 0x8410;
constexpr u16 kGrey8 = 0x4208;
constexpr u16 kGrey6 = 0x3186;
constexpr u16 kGrey4 = 0x2104;
constexpr u16 kGrey2 = 0x1082;

// The OR of the red field, the upper five green bits and the blue field: a
// cheap brightness that is 31 for any colour with one channel at full.
u32 Brightness565(u16 c)
{
    return ((c >> 11) | (c >> 6) | c) & 31u;
}

u16 Map16(u16 c, u32 mapping)
{
    const u32 s = Brightness565(c);
    switch (mapping)
    {
    case CPaletteFlash::kMapStart:
        return s >= 20 ? kGrey30 : s >= 16 ? kGrey24 : s >= 12 ? kGrey16 : 0;
    case CPaletteFlash::kMapDim:
        return s >= 26 ? kGrey6 : s >= 20 ? kGrey4 : s >= 16 ? kGrey2 : 0;
    case CPaletteFlash::kMapBright:
        return s >= 20 ? kGrey30 : s >= 16 ? kGrey16 : s >= 12 ? kGrey8 : 0;
    default:  // kMapFade
        return s >= 24 ? kGrey8 : s >= 16 ? kGrey4 : s >= 8 ? kGrey2 : 0;
    }
}

// RGB444: each channel is tested against the middle of its range.
u16 Map12(u16 c, u32 mapping)
{
    const u32 r = (c >> 8) & 15u, g = (c >> 4) & 15u, b = c & 15u;
    u32 v = 0;
    switch (mapping)
    {
    case CPaletteFlash::kMapStart:
        if (r > 7)
            v = 0xBBB;
        if (g > 7)
            v = r <= 7 ? 0x777 : 0xFFF;
        if (b > 7)
            v |= 0x777;
        break;
    case CPaletteFlash::kMapBright:
        if (r > 7)
            v = 0x777;
        if (g > 7)
            v |= 0xBBB;
        break;
    default:  // kMapDim and kMapFade
        if (r < 8)
            v = 0xBBB;
        if (g < 8)
            v |= 0x777;
        if (b < 8)
            v |= 0x777;
        break;
    }
    return static_cast<u16>(v);
}
}  // namespace

u16 CPaletteFlash::MapColour(u16 c, u32 mapping, u32 bits)
{
    if (bits == 16)
        return Map16(c, mapping);
    if (bits == 12)
        return Map12(c, mapping);
    return 0;
}

CPaletteFlash::CPaletteFlash(CEngine* engine, u16** paletteList, u32 count, u8* runningFlag)
    : CGameObject(engine), m_palettes(paletteList), m_count(paletteList ? count : 0), m_running(runningFlag)
{
    if (m_running)
        *m_running = 1;
    // A count whose pointer list could not even be sized is refused whole.
    if (m_count == 0 || m_count > kMaxCount)
    {
        m_count = 0;
        return;
    }
    m_backups = static_cast<u16**>(m_engine->heap->Alloc(m_count * static_cast<u32>(sizeof(u16*))));
    if (!m_backups)
    {
        m_count = 0;  // nothing saved, so nothing is touched
        return;
    }
    for (u32 i = 0; i < m_count; ++i)
    {
        u16* copy = m_palettes[i] ? static_cast<u16*>(m_engine->heap->Alloc(kBackupBytes)) : nullptr;
        if (copy)
            std::memcpy(copy, m_palettes[i], kBackupBytes);
        m_backups[i] = copy;
    }
    ApplyMapping(kMapStart);
}

CPaletteFlash::~CPaletteFlash()
{
    for (u32 i = 0; i < m_count; ++i)
    {
        if (!m_backups[i])
            continue;
        std::memcpy(m_palettes[i], m_backups[i], kBackupBytes);
        m_engine->heap->Free(m_backups[i]);
    }
    if (m_backups)
        m_engine->heap->Free(m_backups);
    if (m_running)
        *m_running = 0;
}

void CPaletteFlash::ApplyMapping(u32 mapping)
{
    for (u32 i = 0; i < m_count; ++i)
    {
        const u16* saved = m_backups[i];
        if (!saved)
            continue;
        for (u32 k = 0; k < kEntries; ++k)
            m_palettes[i][k] = MapColour(saved[k], mapping, m_engine->bitsPerPixel);
    }
}

void CPaletteFlash::Draw()
{
    switch (m_step)
    {
    case 0:
        PlayGameSound(m_engine, kSoundLightning, kThunderPriority, kPitchMask);
        break;
    case kMapDim:
    case kMapBright:
    case kMapFade:
        ApplyMapping(m_step);
        break;
    case kLastStep:
        if (CObjectList* list = m_engine->GetObjectList())
        {
            list->Remove(this);
            list->DeferDelete(this);
        }
        break;
    default:
        break;
    }
    ++m_step;
}

/*
 * Turns transition types 1 to 15 into screen effects through the kTypes table and owns the single
 * running effect in m_effect. Start stops any earlier effect, creates the new one, supplies a mask
 * (the caller's or one loaded from the package) and starts it on the engine's frame buffer; if
 * that fails, it deletes the effect again. PlayOut records the type, duration and state so that
 * PlayIn can replay them. Update forwards each draw pass to the effect, and Stop finishes and
 * deletes it.
 */
#include "graphics/CTransition.h"

#include "engine/CEngine.h"
#include "engine/CPakFile.h"
#include "graphics/CScreenEffect.h"

#include <algorithm>
#include <new>

namespace
{
constexpr u32 kWhite = 0xFFFFFF;

// A transition type's effect and what its Begin is given (colour, flag or
// sub-mode); whether it dissolves through the mask.
struct STypeEntry
{
    enum Kind : u8
    {
        kFade,
        kBurn,
        kMask,
        kLines,
        kGlitch,
        kScanlines
    };
    Kind kind;
    bool callerColour;  // the colour argument, not the fixed one
    u32 colour;
    bool callerFlag;  // the flag argument, not the fixed one
    int flag;
};

// Entry type - 1 holds type's settings. Type 13 alone takes both the caller's colour and flag.
constexpr STypeEntry kTypes[CTransition::kTypeCount] = {
    {STypeEntry::kFade, false, 0, false, 0},       // 1
    {STypeEntry::kFade, false, kWhite, false, 0},  // 2
    {STypeEntry::kBurn, false, 0, false, 0},       // 3
    {STypeEntry::kMask, false, 0, false, 0},       // 4
    {STypeEntry::kMask, false, 0, false, 1},       // 5
    {STypeEntry::kMask, false, 0, false, 2},       // 6
    {STypeEntry::kLines, true, 0, false, 0},       // 7
    {STypeEntry::kLines, true, 0, false, 1},       // 8
    {STypeEntry::kMask, false, 0, false, 3},       // 9
    {STypeEntry::kMask, false, 0, false, 4},       // 10
    {STypeEntry::kMask, false, 0, false, 5},       // 11
    {STypeEntry::kGlitch, false, 0, false, 0},     // 12
    {STypeEntry::kFade, true, 0, true, 0},         // 13
    {STypeEntry::kFade, false, 0, false, 1},       // 14
    {STypeEntry::kScanlines, false, 0, false, 0},  // 15
};

const STypeEntry* TypeEntry(int type)
{
    return type >= 1 && type <= CTransition::kTypeCount ? &kTypes[type - 1] : nullptr;
}
}  // namespace

CTransition::~CTransition()
{
    // Ends and frees any running effect along with the holder.
    Stop();
}

bool CTransition::IsMaskType(int type)
{
    const STypeEntry* entry = TypeEntry(type);
    return entry && entry->kind == STypeEntry::kMask;
}

CScreenEffect* CTransition::CreateEffect(int type, u32 colour, int flag, SEffectArgs* args)
{
    const STypeEntry* entry = TypeEntry(type);
    if (!entry)
        return nullptr;
    // Fixed entries ignore the arguments. Example: type 2 always gets white, while types 7 and 8
    // pass the caller's colour through as the lines' speed.
    args->colour = entry->callerColour ? colour : entry->colour;
    args->flag = entry->callerFlag ? flag : entry->flag;
    // Effects live on the system heap, not the engine's arena.
    switch (entry->kind)
    {
    case STypeEntry::kFade:
        // With nothrow, a failed allocation returns null, which Start treats as no effect.
        return new (std::nothrow) CFadeEffect;
    case STypeEntry::kBurn:
        return new (std::nothrow) CBurnEffect;
    case STypeEntry::kMask:
        return new (std::nothrow) CMaskWipeEffect;
    case STypeEntry::kLines:
        return new (std::nothrow) CLineEffect;
    case STypeEntry::kGlitch:
        return new (std::nothrow) CGlitchEffect;
    case STypeEntry::kScanlines:
        return new (std::nothrow) CScanlineEffect;
    }
    return nullptr;
}

u8* CTransition::LoadMask(u32* size) const
{
    *size = 0;
    CPakFile* package = m_engine ? m_engine->package : nullptr;
    if (!package)
        return nullptr;
    // A mask larger than any frame an effect takes is damaged data, not a
    // reason to take its size in memory.
    const u32 entrySize = package->GetSize(kMaskName);
    // The size is checked before anything is loaded. *size is set only when the load succeeds.
    if (entrySize == 0 || entrySize > CScreenEffect::kMaxPixels)
        return nullptr;
    u8* bytes = package->LoadEx(kMaskName, true);
    if (bytes)
        *size = entrySize;
    return bytes;
}

bool CTransition::Start(int mode, int type, int duration, int delay, int holdFlags, int phase, u32 colour,
                        int flag, const STransitionMask* mask)
{
    // Stopping first means a refused start leaves nothing running.
    Stop();
    if (mode == 0 || type == 0 || !m_engine)
        return false;
    SEffectArgs args;
    m_effect = CreateEffect(type, colour, flag, &args);
    if (!m_effect)
        return false;
    u8* loaded = nullptr;
    if (IsMaskType(type))
    {
        // A caller's mask takes precedence and is never freed here; only a loaded mask is.
        if (mask && mask->bytes)
        {
            args.mask = mask->bytes;
            args.maskSize = mask->size;
        }
        else
        {
            loaded = LoadMask(&args.maskSize);
            args.mask = loaded;
        }
    }
    // The sizes are clamped to int before the cast. The buffer may be null, and the effect's Start
    // decides whether it can still run.
    const bool running = m_effect->Start(static_cast<int>(std::min<u32>(m_engine->bufferWidth, 0x7FFFFFFF)),
                                         static_cast<int>(std::min<u32>(m_engine->bufferHeight, 0x7FFFFFFF)),
                                         m_engine->bitsPerPixel, FrameBufferFor(), mode, duration, delay,
                                         holdFlags, phase, args);
    CountedFree(loaded);
    // After a failed start m_effect is null again.
    if (!running)
        Stop();
    return running;
}

u16* CTransition::FrameBufferFor() const
{
    // The effect writes width x height pixels: a frame buffer that is not
    // that large is no frame to run on.
    const u64 pixels = static_cast<u64>(m_engine->bufferWidth) * m_engine->bufferHeight;
    // Example: 320 x 240 pixels need 153600 bytes, compared against kFrameBufferBytes.
    return pixels * sizeof(u16) <= CEngine::kFrameBufferBytes ? m_engine->frameBuffer : nullptr;
}

void CTransition::PlayOut(int type, int duration, int delay, u32 param)
{
    m_type = type;
    m_duration = duration;
    m_state = kStateOut;
    // m_param changes only for type 13; for other types it keeps its earlier value.
    if (type == kFadeToColour)
        m_param = param;
    Start(CScreenEffect::kOut, type, duration, delay, 0, CScreenEffect::kDefaultPhase, param);
}

void CTransition::PlayIn(u32 colour)
{
    // m_state stays kStateSingle until the next PlayOut.
    if (m_state == kStateSingle)
    {
        Stop();
        return;
    }
    // If PlayOut has never run, m_type is 0 and Start refuses.
    Start(CScreenEffect::kIn, m_type, m_duration, 0, 0, CScreenEffect::kDefaultPhase,
          m_type == kFadeToColour ? m_param : colour);
}

void CTransition::PlaySingle(int type, int duration, int ignored, int holdFlags)
{
    (void)ignored;
    m_state = kStateSingle;
    // Twice a duration past the 16-bit count is refused as the duration itself would be.
    const i64 twice = 2 * static_cast<i64>(duration);
    // Example: duration 40 runs for 80. A large duration clamps to kMaxDuration + 1 and a very
    // negative one to -1.
    Start(CScreenEffect::kSingle, type,
          static_cast<int>(std::clamp<i64>(twice, -1, CScreenEffect::kMaxDuration + 1)), 0, holdFlags,
          CScreenEffect::kDefaultPhase);
}

void CTransition::Stop()
{
    if (!m_effect)
        return;
    // The effect is finished before it is deleted.
    m_effect->Finish();
    delete m_effect;
    m_effect = nullptr;
}

void CTransition::Update(int depth)
{
    if (m_effect && m_engine)
        m_effect->Update(depth, FrameBufferFor());
}

bool CTransition::IsRunning() const
{
    if (!m_effect)
        return false;
    const int remaining = m_effect->Remaining();
    // A remaining count of 0 or 1 counts as done while the effect still exists.
    return remaining != 0 && remaining != 1;
}

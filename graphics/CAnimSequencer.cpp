/*
 * Plays an animation script: a table whose first byte gives a command count, followed by 32-bit
 * commands whose top two bits pick a frame range, loop, special or end mark. Start loads a table,
 * and Step runs commands from an index until one settles a frame range or a stop. CurrentFrame is
 * then called once per tick. It counts down the delay, walks the range and calls Step again when
 * the repeats run out. Specials set public fields and flags (event, offset, variant, blend) for
 * the caller to read.
 */
#include "graphics/CAnimSequencer.h"

#include "engine/ByteStream.h"
#include "engine/RandomStream.h"
#include "graphics/EngineAccess.h"

namespace
{

constexpr u32 kKindShift = 30;
// A script with neither a frame range nor a stop command never stops
// stepping; after this many commands the step halts as at a stop. A loop of
// 255 passes over a few commands fits; a longer walk shows nothing anyway,
// and an explosion starts a script for each of up to 255 debris sprites.
constexpr int kStepBudget = 1 << 10;

bool IsStop(u32 c)
{
    // Matches a top byte of 0x83 with bits 28 and 29 ignored, so 0xB3000000 also counts.
    return (c & 0xCF000000u) == 0x83000000u;
}

}  // namespace

CAnimSequencer::CAnimSequencer(CEngine* engine) : m_random(EngineRandomB(engine)) {}

u32 CAnimSequencer::Command(int i) const
{
    return LoadU32(m_script + 4 * i);
}

void CAnimSequencer::Reset()
{
    m_frame = m_index = m_delay = m_repeat = 0;
    eventValue = 0;
    blendValue = 0;
    m_counters[0] = m_counters[1] = m_counters[2] = 0;
    flags = kFlagBlendNew;
}

const u8* CAnimSequencer::Start(const u8* table)
{
    // With no size given, the table is taken to be large enough for the largest count, 255
    // commands.
    return Start(table, table ? 4 + 4 * 255 : 0);
}

const u8* CAnimSequencer::Start(const u8* table, size_t size)
{
    Reset();
    m_script = nullptr;
    m_count = 0;
    tableByte = 0;
    if (!table || size < 4)
        return nullptr;
    const size_t fits = (size - 4) / 4;
    // The count is clamped to the whole commands that fit: size 12 leaves room for 2, so a count
    // byte of 5 becomes 2.
    m_count = static_cast<u8>(table[0] < fits ? table[0] : fits);
    tableByte = table[1];
    const u8* end = table + 4 + 4 * static_cast<size_t>(m_count);
    // A table without commands would step for ever; it plays nothing.
    if (m_count != 0)
    {
        m_script = table + 4;
        Step(0);
    }
    return end;
}

void CAnimSequencer::Restart()
{
    Reset();
    if (m_script)
        Step(0);
}

u32 CAnimSequencer::NextRandom()
{
    return m_random ? m_random->Next() : 0;
}

void CAnimSequencer::Step(int i)
{
    if (!m_script)
        return;
    for (int budget = kStepBudget; budget > 0; --budget)
    {
        // Running off either end wraps to command 0 and sets the wrap flag; the next in-range
        // command clears it.
        if (i >= m_count || i < 0)
        {
            flags |= kFlagWrapped;
            i = 0;
        }
        else
            flags &= ~kFlagWrapped;
        if (Execute(i, Command(i)))
            return;
    }
    // With the budget used up, the sequencer rests as at a stop on the current command.
    m_frame = m_delay = m_repeat = 0;
    m_index = static_cast<u8>(i < m_count ? i : 0);
}

// Runs command i; true when the step ends there, else i is the next command.
bool CAnimSequencer::Execute(int& i, u32 c)
{
    switch (c >> kKindShift)
    {
    case 0:  // frame range
        m_frame = static_cast<u8>(c >> 8);
        m_delay = static_cast<u8>(c >> 16);
        // The repeat count is 6 bits because bits 30 and 31 hold the kind.
        m_repeat = (c >> 24) & 63;
        m_index = static_cast<u8>(i);
        return true;
    case 1:
        return ExecuteLoop(i, c);
    case 2:
        if ((c >> 24) == 0x83)
        {
            m_frame = m_delay = m_repeat = 0;
            m_index = static_cast<u8>(i);
            return true;
        }
        ExecuteSpecial(c);
        ++i;
        return false;
    // An end mark does not end the step: it sets the flag and execution goes on, wrapping to 0
    // past the last command.
    default:  // end mark
        flags |= kFlagEnded;
        ++i;
        return false;
    }
}

bool CAnimSequencer::ExecuteLoop(int& i, u32 c)
{
    const u32 sub = (c >> 28) & 3;
    if (sub == 0)
    {
        const u32 n = (c >> 24) & 15;
        if (n > 2)  // only three counters exist
        {
            ++i;
            return false;
        }
        const int target = static_cast<u8>(c >> 16);
        // A zero counter marks a fresh loop: it is loaded with the low byte minus one and the jump
        // is taken. With a low byte of 3 the jump is taken twice, and the counter ends at 0, ready
        // for the next pass.
        if (m_counters[n] == 0)
        {
            m_counters[n] = static_cast<u8>((c & 0xFF) - 1);
            i = target;
        }
        else if (--m_counters[n] != 0)
            i = target;
        else
            ++i;
        return false;
    }
    if (sub == 1)
    {
        // The modulus is computed directly: the modulo table only covers
        // divisors below 64.
        const u32 m = (c >> 16) & 0xFF;
        const u32 x = NextRandom() & 63;
        const u32 r = m ? x % m : 0;
        const i32 s = static_cast<i32>(c & 0xFF) - ((c & 0x80) != 0 ? 256 : 0);  // signed low byte
        // Random jump: with i 4, modulus 3, random 10 and step 2, r is 1 and i becomes 4 + 2 + 1 =
        // 7. The u8 cast wraps first, so i can reach 256, which Step wraps to 0.
        i = static_cast<u8>(i + static_cast<i32>(r) * s) + 1;
        m_frame = m_delay = m_repeat = 0;
        return false;
    }
    ++i;
    return false;
}

void CAnimSequencer::ExecuteSpecial(u32 c)
{
    switch (c >> 24)
    {
    case 0x82:
        if (((c >> 8) & 0xFF) == 0x04)
            flags = static_cast<u16>((c & 1) ? flags | kFlagToggle : flags & ~kFlagToggle);
        break;
    case 0x84:
        flags |= kFlagEvent;
        eventValue = static_cast<u16>(c);
        break;
    case 0x85:
    {
        const u32 v = c & 0xFFFFF;
        // Sign-extends the 20-bit value: 0xFFFFF becomes -1.
        offset = static_cast<i32>(v & 0x80000 ? v | 0xFFF00000u : v);
        flags |= ((c >> 20) & 15) == 0 ? kFlagOffset : kFlagOffsetAlt;
        break;
    }
    case 0x86:
        flags |= kFlagVariant;
        variant = c & 3;
        break;
    case 0x87:
        // Blend changes are ignored once an end mark has been passed.
        if (!(flags & kFlagEnded))
        {
            blendValue = static_cast<u8>(c);
            flags |= kFlagBlendPending;
        }
        break;
    default:
        break;
    }
}

u32 CAnimSequencer::CurrentFrame()
{
    if (!m_script)
        return 0;
    if (flags & kFlagBlendPending)
        flags = static_cast<u16>((flags & ~kFlagBlendPending) | kFlagBlendNew);
    const u32 c = Command(m_index);
    if ((c >> kKindShift) != 0)
        return IsStop(c) ? c : c & ~0xFFu;
    if (m_delay != 0)
    {
        --m_delay;
        return m_frame;
    }
    m_delay = static_cast<u8>(c >> 16);
    const u8 shown = m_frame;
    const int first = (c >> 8) & 0xFF, last = c & 0xFF;
    // A first frame above the last plays the range backwards.
    const int next = first > last ? m_frame - 1 : m_frame + 1;
    // Trace with first 2, last 4, delay 0 and repeat 1: successive calls return 2, 3 and 4. On the
    // third call 5 passes last, so the frame resets to 2, repeat reaches 0 and Step moves on.
    if (first > last ? next >= last : next <= last)
    {
        m_frame = static_cast<u8>(next);
        return shown;
    }
    m_frame = static_cast<u8>(first);
    if (--m_repeat == 0)
        Step(m_index + 1);
    return shown;
}

bool CAnimSequencer::HasEnd() const
{
    for (int i = 0; m_script && i < m_count; ++i)
        if ((Command(i) >> kKindShift) == 3)
            return true;
    return false;
}

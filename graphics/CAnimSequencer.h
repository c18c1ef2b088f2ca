// Plays a sprite's frame script: a list of 32-bit commands (frame ranges with
// a delay and a pass count, loops, random jumps, stop and end marks, and small
// values handed to the owner through flags).
//
// An animation table is: u8 command count n, u8 table byte, two bytes not
// read, then n little-endian u32 commands.
#pragma once

#include "engine/Types.h"

struct RandomStream;

class CAnimSequencer
{
public:
    enum Flag : u16
    {
        kFlagEnded = 0x0001,        // an end command was passed
        kFlagWrapped = 0x0002,      // the index wrapped past the last command
        kFlagEvent = 0x0004,        // a 0x84 command was seen (eventValue)
        kFlagOffset = 0x0008,       // a 0x85 command with selector 0 (offset)
        kFlagOffsetAlt = 0x0010,    // a 0x85 command with another selector
        kFlagVariant = 0x0020,      // a 0x86 command (variant)
        kFlagToggle = 0x0040,       // set or cleared by a 0x82 command
        kFlagBlendNew = 0x0080,     // blendValue is new; the owner applies it and clears this
        kFlagBlendPending = 0x0100  // becomes kFlagBlendNew at the next CurrentFrame
    };

    // The engine's second random stream drives the random jumps.
    explicit CAnimSequencer(CEngine* engine);
    // For owners and tests without an engine: random jumps draw from `random`
    // (null: every draw is 0).
    explicit CAnimSequencer(RandomStream* random) : m_random(random) {}

    // Starts a whole table (null: no script). A table of count 0 has no
    // script. Returns the address after the table (table + 4 + 4n), or null.
    const u8* Start(const u8* table);
    // The same with the bytes available at `table`: commands that do not fit
    // are dropped from the count.
    const u8* Start(const u8* table, size_t size);
    // Starts the table that lies 4 bytes into a sprite record.
    const u8* StartRecord(const u8* record) { return record ? Start(record + 4) : Start(nullptr); }
    void Restart();
    void Step(int index);
    // Advances one tick; the low byte of the answer is the frame to show.
    u32 CurrentFrame();
    u8 GetFrame() const { return m_frame; }
    bool HasEnd() const;
    void CopyTo(CAnimSequencer* other) const { *other = *this; }
    bool HasScript() const { return m_script != nullptr; }
    u8 GetIndex() const { return m_index; }
    u8 GetCount() const { return m_count; }

    // Values handed to the owner (read after CurrentFrame).
    i32 offset = 0;
    u16 flags = 0;
    u16 eventValue = 0;
    u8 tableByte = 0;
    u8 blendValue = 0;
    u8 variant = 0;

private:
    u32 Command(int i) const;
    void Reset();
    bool Execute(int& i, u32 c);
    bool ExecuteLoop(int& i, u32 c);
    void ExecuteSpecial(u32 c);
    u32 NextRandom();

    RandomStream* m_random = nullptr;
    const u8* m_script = nullptr;
    u8 m_count = 0;
    u8 m_frame = 0;
    u8 m_index = 0;
    u8 m_delay = 0;
    u8 m_repeat = 0;
    u8 m_counters[3] = {};
};

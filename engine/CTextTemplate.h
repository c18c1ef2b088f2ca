// Text templates ("locstrings.dat"): records that place a localised string
// on screen with a font, a position and options. The text item classes above
// the engine core read these fields to build their items.
//
// Record (little-endian): u16 id, u16 string index, u16 font id, u16 flags,
// i16 x, i16 y; with flags bit 2 four i16 box edges (left, top, right,
// bottom) and a u32 trajectory id; with flags bit 3 a u16 extra value.
#pragma once

#include "engine/CRecordFile.h"

struct CTextTemplate : CHeapObject
{
    static constexpr u16 kHasBox = 4;              // box edges and trajectory id follow
    static constexpr u16 kHasExtra = 8;            // the extra value follows
    static constexpr u16 kFollowsTrajectory = 16;  // the item moves along the trajectory

    // Takes the fields from a record; false when the record runs past the
    // end of the file data (the fields are then not to be used).
    bool Read(CByteCursor record);

    u16 id = 0;
    u16 stringIndex = 0;  // into the active string set
    u16 fontId = 0;
    u16 flags = 0;
    i16 x = 0, y = 0;
    i16 boxLeft = 0, boxTop = 0, boxRight = 0, boxBottom = 0;  // 0 without kHasBox
    u32 trajectoryId = 0;                                      // 0 without kHasBox
    u16 extraValue = 0;                                        // 0 without kHasExtra
};

// "locstrings.dat": offsets from the file start, one template per record.
class CTextTemplateFile : public CRecordFile
{
public:
    explicit CTextTemplateFile(CEngine* engine) : CRecordFile(engine, 0) {}
    ~CTextTemplateFile() override;

    void DestroyElement(void* element) override;
    // Null (no template) for a record cut short by the end of the file, or
    // when the heap is full.
    void* CreateElement(CEngine* engine, CByteCursor record) override;

    // The template of record index i, or null.
    const CTextTemplate* Template(u32 i) const { return static_cast<const CTextTemplate*>(At(i)); }
};

// The hiscore table (record type 56): the ten best names and scores of one
// hiscore file, shown as twenty text labels the table makes when it takes
// the focus: a name column left-aligned at the table's x less half the column
// width, a score column right-aligned at x plus half of it, one row every
// row height from the table's y. The rows appear one after another, 4 frames
// apart. The table is checked while the game's hiscore choice (option 103)
// equals its bound value.
//
// Record (little-endian): 1 byte not read, u8 draw layer, i16 x, i16 y
// (pixels), the common control record (the bound value's low byte is the
// hiscore file: 0, 1, or the endless table for any other number), u16 not
// read, u16 font id, u32 not read, u16 column width, i16 row height.
#pragma once

#include "frontend/CMenuControl.h"
#include "frontend/Hiscores.h"
#include "scene/ObjectTypes.h"

class CFont;
class CMenuLabel;
class CObjectList;

class CHiscoreTable : public CMenuControl
{
public:
    static constexpr int kRows = SHiscoreTable::kRows;
    static constexpr u8 kLabelColourOffset = 16;
    static constexpr u16 kRowDelay = 4;  // frames between two rows' appearance
    // What the row labels keep of the table's flags: its low byte without
    // 0x01 (taking the focus) and 0x80 (setting a value on a page change).
    static constexpr u16 kLabelFlags = 0x7E;
    static constexpr u32 kNameAlign = 1;   // left edge on x
    static constexpr u32 kScoreAlign = 2;  // right edge on x

    explicit CHiscoreTable(CEngine* engine);

    // Reads the record and the table of its file; every file number past 1
    // names the endless table.
    CByteCursor Load(CByteCursor c, CMenuControlHost* host) override;
    // Taking the focus makes the rows that are missing (OnFocus).
    void SetFocus(bool on) override;
    void OnFocus() override;
    // The base's update, then the checked bit from option 103 and the
    // table's focus on every row.
    void ApplyState(CImage* image, i32 unused) override;
    // The rows draw themselves.
    void Draw() override { ApplyState(nullptr, 0); }
    // Removes the rows and hands them to deferred deletion.
    void OnPageLeave() override;
    i32 GetType() const override { return kObjectHiscoreTable; }

    u8 Layer() const { return m_layer; }
    i32 X() const { return m_x; }  // 24.8
    i32 Y() const { return m_y; }
    u32 ColumnWidth() const { return m_columnWidth; }
    i32 RowHeight() const { return m_rowHeight; }
    CFont* Font() const { return m_font; }
    // The hiscore file the record names (the bound value's low byte).
    u32 FileIndex() const { return m_boundValue & 0xFFu; }
    const SHiscoreTable& Entries() const { return m_entries; }
    // Row r's labels while they are on the list; null before the table has
    // had the focus, after the page is left, or past the rows.
    CMenuLabel* NameLabel(int r) const;
    CMenuLabel* ScoreLabel(int r) const;

private:
    // A row label with the table's settings, its text placed at (x, y) in
    // pixels, on the object list; null when the heap or the list is missing.
    CMenuLabel* MakeLabel(u32 align, i32 x, i32 y, const char* text);
    // Forgets the labels that are no longer on the list (ended by someone
    // else), so nothing touches them again.
    void ForgetLostLabels();
    // Whether the label made with that serial is still on the list: an
    // object made later at a deleted label's address is not taken for it.
    bool Owns(const CMenuLabel* label, u32 serial) const;
    // A row's label of one column, its serial kept, shown after `delay` frames.
    void MakeRowLabel(CMenuLabel** label, u32* serial, u32 align, i32 x, i32 y, const char* text, u16 delay);

    u8 m_layer = 0;
    i32 m_x = 0, m_y = 0;  // 24.8
    u32 m_columnWidth = 0;
    i32 m_rowHeight = 0;
    CFont* m_font = nullptr;
    CMenuLabel* m_names[kRows] = {};
    CMenuLabel* m_scores[kRows] = {};
    u32 m_nameSerials[kRows] = {};
    u32 m_scoreSerials[kRows] = {};
    // The list the rows were put on; they are touched only while it is the
    // current level's.
    CObjectList* m_list = nullptr;
    SHiscoreTable m_entries;
};

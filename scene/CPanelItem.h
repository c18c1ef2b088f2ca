// Panel items: the elements of a fixed on-screen arrangement (the head-up
// display's digits, icons and gauge) whose look and place come from a record
// of "panels.dat": an animated sprite, drawn once or as a grid of copies, a
// text box with a localised string, and a path that brings the element to its
// place. An owner builds an item for a panel id, keeps it and draws it where
// and when it likes; items are not actors.
//
// Panel record (little-endian): u32 panel id; u16 flags; u8 text blend mode;
// u8 text blink period; i16 x, y (pixels); i16 sprite offset x, y; i16 text
// offset x, y; u16 string id; u16 font index; u32 trajectory id; u8 sprite
// attribute (the sprite's blend mode); 3 bytes not read; at 32 a sprite
// record, read with flag kHasSprite.
//
// "panels.dat" is a record file (offsets from the file start); records are
// found by their id, not their index. A record is bounded by the next
// record's start in the data (or the file's end).
#pragma once

#include "engine/ByteStream.h"
#include "engine/CHeap.h"

class CRecordFile;
class CScreen;
class CLocStrings;
class CSprite;
class CTextBox;
class CTrajectory;
class CHeapAnimSequencer;

class CPanelItem : public CHeapObject
{
public:
    enum Flag : u16
    {
        kHasSprite = 0x04,
        kHasText = 0x08,
        kBlinks = 0x10,       // the text blinks with the record's period
        kFixedDigits = 0x20,  // SetTextF draws digits in cells of the digit width
        kMoves = 0x40,        // the item comes to its place along its trajectory
        kLevelCoords = 0x80,  // placed in level coordinates (else view ones)
        kAlignMask = 0xFF,    // the low byte is also the text's alignment
    };
    static constexpr u32 kHeadSize = 32;  // where the sprite record starts
    static constexpr u32 kTailOffset = 28;
    static constexpr u32 kTextCapacity = 288;
    static constexpr u8 kDefaultLayer = 7;
    static constexpr u8 kDefaultGridStep = 8;
    static constexpr i32 kBorder = 8;  // view to frame-buffer coordinates

    // The bounded record of the first panel whose id is id, in file order;
    // an empty cursor (pos null) for a negative id, no file or no such panel.
    static CByteCursor FindRecord(const CRecordFile* panels, i32 id);
    // The same over the panel file a screen loaded.
    static CByteCursor FindRecord(const CScreen* screen, i32 id);
    // Record index (not id) i from byte 28 on, bounded by the record; an
    // empty cursor for the "none" ids, an index past the count, no file or a
    // record shorter than 28 bytes.
    static CByteCursor GetPanelRecordTail(const CRecordFile* panels, u32 i);
    // The same over the panel file of the engine's current screen.
    static CByteCursor GetPanelRecordTail(u32 i, const CEngine* engine);

    // An item from a bounded record. An empty cursor, or one shorter than the
    // head, gives an empty item (no sprite, text or path). Fonts and
    // trajectories come from the engine's current screen, the string from
    // strings (the screen's when null); an index they do not know leaves the
    // item without the text box or the path.
    CPanelItem(CEngine* engine, CByteCursor record, const CLocStrings* strings = nullptr);
    // The item of panel id of the engine's current screen (see FindRecord).
    CPanelItem(CEngine* engine, i32 id);
    // The item of panel id of a panel file (see FindRecord).
    CPanelItem(CEngine* engine, const CRecordFile* panels, i32 id, const CLocStrings* strings = nullptr);
    virtual ~CPanelItem();
    CPanelItem(const CPanelItem&) = delete;
    CPanelItem& operator=(const CPanelItem&) = delete;

    // One frame: timer, animation, movement along the path, and the queued
    // sprite (or grid) and text.
    void Update();
    void SetFrame(int i);
    // A new sprite record (bounded), its animation started, the item's
    // attribute given; false when the record does not fit or the heap is full.
    bool SetSprite(CByteCursor record);
    void ShowSprite(bool on) { SetFlag(kHasSprite, on); }
    void ShowText(bool on) { SetFlag(kHasText, on); }
    // The localised string of the item's string id ("" without strings).
    const char* GetString() const;
    // Formats at most kTextCapacity - 1 bytes and shows them at the item's
    // text place with its alignment and blend (digits in cells with
    // kFixedDigits). Text from data goes as an argument, never as the format.
    void SetTextF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // value / maximum of the frames (at least 1 for a non-zero value, at most
    // the last); selects it and returns it. 0 and no change without frames.
    int SetGaugeFrame(i32 value, i32 maximum);
    // Selects frame and queues the sprite at (dx, dy) plus the sprite offset
    // (the item's own place is not added), and the text box.
    void DrawQueued(int frame, i32 dx, i32 dy);
    // Blits straight into the engine's frame buffer at the item's place.
    void DrawDirect(CEngine* engine);

    u16 Flags() const { return m_flags; }
    u16 StringId() const { return m_stringId; }
    u8 TextBlend() const { return m_textBlend; }
    u8 BlinkPeriod() const { return m_blinkPeriod; }
    u8 Attribute() const { return m_attribute; }
    i16 SpriteOffsetX() const { return m_spriteOffsetX; }
    i16 SpriteOffsetY() const { return m_spriteOffsetY; }
    i16 TextOffsetX() const { return m_textOffsetX; }
    i16 TextOffsetY() const { return m_textOffsetY; }
    i32 PathOffsetX() const { return m_pathOffsetX; }
    i32 PathOffsetY() const { return m_pathOffsetY; }
    CTextBox* TextBox() const { return m_textBox; }
    CSprite* Sprite() const { return m_sprite; }
    CTrajectory* Trajectory() const { return m_trajectory; }

    u16 timer = 0;  // counts down each Update
    u8 active = 1;  // an inactive item stops once its timer is 0
    u8 gridColumns = 1, gridRows = 1;
    u8 gridStepX = kDefaultGridStep, gridStepY = kDefaultGridStep;
    i16 x = 0, y = 0;  // the item's current place, pixels
    u8 animate = 0;
    u8 takeAttribute = 1;  // the animation may set the sprite's blend
    u8 layer = kDefaultLayer;

private:
    void Read(CByteCursor record);
    void MakePath(u32 id);
    void MakeText(u16 fontIndex);
    // Queues one sprite at pixel (px, py) of the item's coordinates.
    void QueueSprite(int onLayer, i32 px, i32 py);
    void QueueText();
    void SetFlag(u16 flag, bool on);
    bool Shows(u16 flag) const { return (m_flags & flag) != 0; }
    void FreeSprite();

    CEngine* m_engine;
    const CLocStrings* m_strings;
    CTextBox* m_textBox = nullptr;
    u16 m_flags = 0;
    u16 m_stringId = 0;
    u8 m_textBlend = 0;
    i16 m_spriteOffsetX = 0, m_spriteOffsetY = 0;
    i16 m_textOffsetX = 0, m_textOffsetY = 0;
    u8 m_attribute = 0;
    CTrajectory* m_trajectory = nullptr;
    i32 m_pathOffsetX = 0, m_pathOffsetY = 0;
    u8 m_blinkPeriod = 0;
    CSprite* m_sprite = nullptr;
    CHeapAnimSequencer* m_animation = nullptr;
};

// What the head-up display derives from beside its panel items.
class CPanelListener
{
public:
    virtual ~CPanelListener() = default;
    virtual void OnIdle() {}
    virtual void OnEvent() {}
};

/*
 * Builds a panel item from a binary record found by its u32 id, either in a record file or among
 * the current screen's panel records. Each record is bounded by the next record that starts after
 * it. The record's head gives flags, place, offsets, a string id, a font index and a trajectory
 * id. The flags decide whether a path, a sprite (read from the bytes after the head) and a text
 * box are made. Each frame, Update advances the timer, animation and path and queues the sprite
 * grid and the text. DrawQueued and DrawDirect are other ways to draw it, and SetTextF and
 * SetGaugeFrame change what it shows.
 */
#include "scene/CPanelItem.h"

#include <cstdarg>

#include "engine/CEngine.h"
#include "engine/CLocStrings.h"
#include "engine/CRecordFile.h"
#include "engine/FixedMath.h"
#include "engine/FixedOps.h"
#include "engine/StrPrintf.h"
#include "graphics/CFont.h"
#include "graphics/CSprite.h"
#include "scene/CExplosion.h"
#include "scene/CScreen.h"
#include "scene/CTextBox.h"
#include "scene/CTrajectory.h"

namespace
{
// Record i from its start to the next record's start in the data (records
// need not be stored in index order) or the file's end.
CByteCursor BoundedRecord(const CRecordFile* file, u32 i)
{
    // An index past the count gives an empty cursor, which FindById takes as the end of its walk.
    if (i >= file->Count())
        return CByteCursor();
    const u8* start = file->RecordPtr(i);
    const u8* end = file->Data() + file->TotalSize();
    // Example: with records starting at offsets 0, 40 and 20, record 0 is first bounded at 40 and
    // then at 20, the nearest start above it.
    for (u32 k = 0; k < file->Count(); ++k)
    {
        const u8* other = file->RecordPtr(k);
        if (other > start && other < end)
            end = other;
    }
    return CByteCursor(start, end);
}

// Panel record i of a screen, bounded the same way; the screen hands out
// records up to its file's end and gives none past its count.
CByteCursor BoundedRecord(const CScreen* screen, u32 i)
{
    const CByteCursor record = screen->GetPanelRecord(i);
    if (!record.pos)
        return record;
    const u8* end = record.end;
    // The screen gives no count, so k runs until GetPanelRecord returns no position; the screen's
    // own end is the first bound.
    for (u32 k = 0;; ++k)
    {
        const CByteCursor other = screen->GetPanelRecord(k);
        if (!other.pos)
            break;
        if (other.pos > record.pos && other.pos < end)
            end = other.pos;
    }
    return CByteCursor(record.pos, end);
}

// The first record whose u32 id is id; records walks the indices.
template <typename Records> CByteCursor FindById(const Records* records, i32 id)
{
    if (!records || id < 0)
        return CByteCursor();
    // A record too short for its u32 id reads as overrun and is skipped, never matched.
    for (u32 i = 0;; ++i)
    {
        const CByteCursor record = BoundedRecord(records, i);
        if (!record.pos)
            return CByteCursor();
        CByteCursor c = record;
        const u32 recordId = ReadU32(c);
        if (!c.overrun && recordId == static_cast<u32>(id))
            return record;
    }
}

// A record from byte 28 on; none when the record is shorter.
CByteCursor Tail(const CByteCursor& record)
{
    return record.pos && record.Has(CPanelItem::kTailOffset) ? record.At(CPanelItem::kTailOffset)
                                                             : CByteCursor();
}

i32 GaugeReciprocal(i32 maximum)
{
    // The table holds 65536 / k below 4096; larger maxima would wrap into it.
    if (maximum <= 0)
        return 0;
    return maximum < 4096 ? Recip(maximum) : 65536 / maximum;
}
}  // namespace

CByteCursor CPanelItem::FindRecord(const CRecordFile* panels, i32 id)
{
    return FindById(panels, id);
}

CByteCursor CPanelItem::FindRecord(const CScreen* screen, i32 id)
{
    return FindById(screen, id);
}

CByteCursor CPanelItem::GetPanelRecordTail(const CRecordFile* panels, u32 i)
{
    // Both no-index markers are refused before the count check.
    if (!panels || i == CRecordFile::kNone || i == CRecordFile::kNone16 || i >= panels->Count())
        return CByteCursor();
    return Tail(BoundedRecord(panels, i));
}

CByteCursor CPanelItem::GetPanelRecordTail(u32 i, const CEngine* engine)
{
    const CScreen* screen = engine ? engine->screen : nullptr;
    return screen ? Tail(BoundedRecord(screen, i)) : CByteCursor();
}

CPanelItem::CPanelItem(CEngine* engine, CByteCursor record, const CLocStrings* strings)
    : m_engine(engine), m_strings(strings)
{
    // With no strings given, the current screen's strings are used. A record shorter than the head
    // makes nothing and leaves every field at its default.
    if (!m_strings && engine && engine->screen)
        m_strings = engine->screen->GetStrings();
    if (record.pos && record.Has(kHeadSize))
        Read(record);
}

CPanelItem::CPanelItem(CEngine* engine, i32 id)
    : CPanelItem(engine, FindRecord(engine ? engine->screen : nullptr, id))
{
}

CPanelItem::CPanelItem(CEngine* engine, const CRecordFile* panels, i32 id, const CLocStrings* strings)
    : CPanelItem(engine, FindRecord(panels, id), strings)
{
}

CPanelItem::~CPanelItem()
{
    delete m_textBox;
    delete m_trajectory;
    FreeSprite();
}

void CPanelItem::FreeSprite()
{
    delete m_animation;
    m_animation = nullptr;
    delete m_sprite;
    m_sprite = nullptr;
}

void CPanelItem::Read(CByteCursor record)
{
    CByteCursor c = record;
    // The fields are read in record order, so this read must stay even though its value is unused.
    ReadU32(c);  // the id the record was found by
    m_flags = ReadU16(c);
    m_textBlend = ReadU8(c);
    m_blinkPeriod = ReadU8(c);
    x = ReadS16(c);
    y = ReadS16(c);
    m_spriteOffsetX = ReadS16(c);
    m_spriteOffsetY = ReadS16(c);
    m_textOffsetX = ReadS16(c);
    m_textOffsetY = ReadS16(c);
    m_stringId = ReadU16(c);
    const u16 fontIndex = ReadU16(c);
    const u32 trajectoryId = ReadU32(c);
    m_attribute = ReadU8(c);
    // MakePath needs x and y from the head, and MakeText places the text at x and y plus the text
    // offset at the time it is made.
    if (m_flags & kMoves)
        MakePath(trajectoryId);
    if (m_flags & kHasSprite)
        SetSprite(record.At(kHeadSize));
    if (m_flags & kHasText)
        MakeText(fontIndex);
}

void CPanelItem::MakePath(u32 id)
{
    CScreen* screen = m_engine ? m_engine->screen : nullptr;
    m_trajectory = screen ? screen->CreateTrajectory(id, 0, 0) : nullptr;
    if (!m_trajectory)
        return;
    // The offset that makes the path end exactly at the item's place.
    i32 endX = 0, endY = 0;
    // Example: with the item at (100,50) and the path's last point at (40,10), the offset is
    // (60,40), and Update adds it to every path position.
    m_trajectory->GetPoint(m_trajectory->GetPointCount() - 1, &endX, &endY);
    m_pathOffsetX = WrapSub(x, endX);
    m_pathOffsetY = WrapSub(y, endY);
}

void CPanelItem::MakeText(u16 fontIndex)
{
    CScreen* screen = m_engine ? m_engine->screen : nullptr;
    CFont* font = screen ? screen->GetFont(fontIndex) : nullptr;
    if (!font)
        return;
    // If the engine heap has no room, the item simply has no text box.
    m_textBox = new (m_engine) CTextBox(m_engine, font);
    if (!m_textBox)
        return;
    m_textBox->SetString(m_flags & kAlignMask, x + m_textOffsetX, y + m_textOffsetY, GetString());
    m_textBox->screenCoords = (m_flags & kLevelCoords) ? 0 : 1;
    m_textBox->SetBlendMode(m_textBlend);
    if (m_flags & kBlinks)
    {
        m_textBox->blinkPeriod = m_blinkPeriod;
        m_textBox->blink = 1;
    }
}

bool CPanelItem::SetSprite(CByteCursor record)
{
    // The sprite and the sequencer are made together and freed together, so m_animation is never
    // null while m_sprite is set; Update relies on this.
    if (!m_sprite)
    {
        m_sprite = new (m_engine) CSprite(m_engine);
        m_animation = m_sprite ? new (m_engine) CHeapAnimSequencer(m_engine) : nullptr;
        if (!m_animation)
        {
            FreeSprite();
            return false;
        }
    }
    // A failed load also frees a sprite set by an earlier call, leaving the item without a sprite.
    if (!m_sprite->SetFromRecord(record))
    {
        FreeSprite();
        return false;
    }
    m_animation->Start(m_sprite->animTable, m_sprite->animTableSize);
    m_sprite->blend = m_attribute;
    return true;
}

void CPanelItem::SetFlag(u16 flag, bool on)
{
    m_flags = static_cast<u16>(on ? (m_flags | flag) : (m_flags & ~flag));
}

const char* CPanelItem::GetString() const
{
    // With no strings, the text is empty.
    return m_strings ? m_strings->GetString(m_stringId) : "";
}

void CPanelItem::SetFrame(int i)
{
    if (m_sprite)
        m_sprite->SelectFrame(i);
}

void CPanelItem::Update()
{
    // The timer keeps an inactive item running. Example: with a timer of 3 it runs in two more
    // frames (timer 2 and 1), then stops when the timer reaches 0.
    if (timer > 0)
        --timer;
    if (!active && timer == 0)
        return;
    if (animate && m_sprite)
    {
        m_sprite->SelectFrame(static_cast<u8>(m_animation->CurrentFrame()));
        // The sequencer's new blend value is taken only once; clearing the flag stops it from
        // being applied again.
        if (takeAttribute && (m_animation->flags & CAnimSequencer::kFlagBlendNew))
        {
            m_sprite->blend = m_animation->blendValue;
            m_animation->flags &= ~CAnimSequencer::kFlagBlendNew;
        }
    }
    if (m_trajectory)
    {
        STrajectoryPoint p;
        i32 end = 0;
        m_trajectory->PositionAt(&p, &end);
        // The path position is 16.16 fixed point; its integer part plus the offset is kept as 16
        // bits.
        x = static_cast<i16>(WrapAdd(Sar(p.x, 16), m_pathOffsetX));
        y = static_cast<i16>(WrapAdd(Sar(p.y, 16), m_pathOffsetY));
        if (m_textBox)
        {
            // The text box takes coordinates with 8 fractional bits, and it is moved along with
            // the item.
            m_textBox->x = Shl(m_textOffsetX + x, 8);
            m_textBox->y = Shl(m_textOffsetY + y, 8);
            m_textBox->screenCoords = (m_flags & kLevelCoords) ? 0 : 1;
        }
    }
    // Example: 2 rows, 3 columns and a step of 10 draw six copies, at x, x+10 and x+20 on row y
    // and on row y+gridStepY.
    if (m_sprite && Shows(kHasSprite))
        for (int row = 0; row < gridRows; ++row)
            for (int col = 0; col < gridColumns; ++col)
                QueueSprite(layer, x + m_spriteOffsetX + col * gridStepX,
                            y + m_spriteOffsetY + row * gridStepY);
    QueueText();
}

void CPanelItem::QueueSprite(int onLayer, i32 px, i32 py)
{
    // Screen-space drawing is shifted by kBorder; level-space drawing is not.
    if (m_flags & kLevelCoords)
        m_sprite->Draw(onLayer, px, py, CImage::kDrawNormal);
    else
        m_sprite->DrawScreen(onLayer, px + kBorder, py + kBorder, CImage::kDrawNormal);
}

void CPanelItem::QueueText()
{
    if (m_textBox && Shows(kHasText))
        m_textBox->Draw(nullptr);
}

void CPanelItem::SetTextF(const char* format, ...)
{
    if (!m_textBox)
        return;
    char text[kTextCapacity];
    va_list args;
    va_start(args, format);
    StrVPrintf(text, sizeof text, format, args);
    va_end(args);
    CFont* font = m_textBox->Font();
    // The font is shared with others, so fixedDigits is forced on only around this SetString and
    // its old value is then put back.
    const bool keep = font ? font->fixedDigits : false;
    if (font && (m_flags & kFixedDigits))
        font->fixedDigits = true;
    m_textBox->SetString(m_flags & kAlignMask, x + m_textOffsetX, y + m_textOffsetY, text);
    if (font)
        font->fixedDigits = keep;
    m_textBox->screenCoords = (m_flags & kLevelCoords) ? 0 : 1;
    m_textBox->SetBlendMode(m_textBlend);
}

int CPanelItem::SetGaugeFrame(i32 value, i32 maximum)
{
    const int count = m_sprite ? m_sprite->FrameCount() : 0;
    if (count <= 0)
        return 0;
    // Example: 10 frames, maximum 100 and value 25 give 655*10*25 = 163750, which shifts to frame
    // 2. A value of 1 gives 0 and is raised to 1; a value of 100 gives 9, the last frame. A
    // maximum of 0 or less shows frame 0 or 1.
    const i64 scaled = static_cast<i64>(GaugeReciprocal(maximum)) * count * value;
    i64 frame = Sar64(scaled, 16);
    if (value != 0 && frame < 1)
        frame = 1;
    if (frame > count - 1)
        frame = count - 1;
    m_sprite->SelectFrame(static_cast<int>(frame));
    return static_cast<int>(frame);
}

void CPanelItem::DrawQueued(int frame, i32 dx, i32 dy)
{
    if (m_sprite && Shows(kHasSprite))
    {
        // The item's x and y are ignored here: the sprite goes on the default layer at its sprite
        // offset plus dx and dy.
        m_sprite->SelectFrame(frame);
        QueueSprite(kDefaultLayer, m_spriteOffsetX + dx, m_spriteOffsetY + dy);
    }
    if (m_textBox)
        m_textBox->screenCoords = (m_flags & kLevelCoords) ? 0 : 1;
    QueueText();
}

void CPanelItem::DrawDirect(CEngine* engine)
{
    u16* frame = engine ? engine->frameBuffer : nullptr;
    if (!frame)
        return;
    // The pitch is the buffer width in 16-bit pixels.
    const i32 pitch = static_cast<i32>(engine->bufferWidth);
    if (m_sprite && Shows(kHasSprite))
    {
        // The frame is picked but not advanced: the timer and the path do not move here.
        if (animate)
            m_sprite->SelectFrame(static_cast<u8>(m_animation->CurrentFrame()));
        for (int row = 0; row < gridRows; ++row)
            for (int col = 0; col < gridColumns; ++col)
                m_sprite->DrawTo16(x + m_spriteOffsetX + kBorder + col * gridStepX,
                                   y + m_spriteOffsetY + kBorder + row * gridStepY, frame, pitch);
    }
    if (m_textBox && Shows(kHasText))
        m_textBox->DrawTo16(x + m_textOffsetX, y + m_textOffsetY, frame, pitch);
}

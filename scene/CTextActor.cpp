/*
 * A text actor is both a game object and a text box, used to show a localised string on a menu
 * page. Load reads the page record and keeps the place, alignment and string id, then calls
 * Render. Render looks the string up in the kept string table and lays it into the box. Redraw
 * simply repeats Render, so a language change only needs new strings behind the same id. Draw
 * shows the box only while a font is set.
 */
#include "scene/CTextActor.h"

#include "engine/CEngine.h"
#include "engine/CLocStrings.h"
#include "engine/FixedOps.h"
#include "scene/CScreen.h"

CTextActor::CTextActor(CEngine* engine) : CGameObject(engine), CTextBox(engine, nullptr)
{
    owner = this;
}

void CTextActor::Load(CByteCursor record)
{
    const CScreen* screen = m_engine ? m_engine->screen : nullptr;
    Load(record, screen ? screen->GetStrings() : nullptr);
}

void CTextActor::Load(CByteCursor record, const CLocStrings* strings)
{
    m_strings = strings;
    // Skips the record's type byte, so the fields below start at offset 1.
    record.Skip(1);
    layer = ReadU8(record);
    const i32 px = ReadS16(record), py = ReadS16(record);
    m_alignFlags = ReadU16(record);
    const u16 fontIndex = ReadU16(record);
    // Skips the two bytes at offset 10, which are not used.
    record.Skip(2);
    const u8 blendMode = static_cast<u8>(ReadU16(record));
    SetColourOffset(static_cast<u8>(ReadU16(record)));
    m_stringId = ReadU16(record);
    // The place is stored as 24.8, so a record x of 20 becomes 5120; Render hands the pixel value
    // back to SetString.
    m_storedX = Shl(px, 8);
    m_storedY = Shl(py, 8);
    const CScreen* screen = m_engine ? m_engine->screen : nullptr;
    SetFont(screen ? screen->GetFont(fontIndex) : nullptr);
    SetBlendMode(blendMode);
    Render();
}

void CTextActor::Render()
{
    // The body position is reset to the stored place even when there is no font to render with.
    x = m_storedX;
    y = m_storedY;
    if (!Font())
        return;
    const char* text = m_strings ? m_strings->GetString(m_stringId) : "";
    // Only the left- and right-edge bits reach the box; any other alignment bits in the record are
    // ignored.
    SetString(m_alignFlags & (kLeftEdge | kRightEdge), Sar(m_storedX, 8), Sar(m_storedY, 8), text);
    // Copies the actor's current blend mode onto the box's sprite again after the text has been
    // re-laid.
    SetBlendMode(blend);
}

void CTextActor::Redraw()
{
    Render();
}

void CTextActor::SetHighlight(bool on)
{
    // Highlighted text draws with mode 0; unhighlighted text draws with kHalfBlend (2).
    SetBlendMode(on ? 0 : kHalfBlend);
}

void CTextActor::Draw()
{
    if (Font())
        CTextBox::Draw(this);
}

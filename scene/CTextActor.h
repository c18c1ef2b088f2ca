// A text actor (object type 54): a localised string shown at a place of a
// menu page, made from the page's record. It draws its text box each frame
// and renders the string again after a change of language (Redraw).
#pragma once

#include "engine/ByteStream.h"
#include "scene/CTextBox.h"

class CLocStrings;

class CTextActor : public CGameObject, public CTextBox
{
public:
    using CGameObject::operator new;
    using CGameObject::operator delete;

    static constexpr u8 kHalfBlend = 2;  // blend mode of a text not highlighted

    // An empty text box; position, flags and string id 0.
    explicit CTextActor(CEngine* engine);

    // Reads the record from its type byte: byte 1 draw layer; i16 x at 2 and
    // i16 y at 4 (pixels, view coordinates); u16 alignment flags at 6; u16
    // font index at 8; u16 blend mode at 12 and colour offset at 14 (low
    // bytes); u16 string id at 16. The string comes from the current screen's
    // strings (or from `strings` when given) and is shown as it is: a '%' in
    // it is text, not a format. Without a font (an index the screen's font
    // set does not hold) the actor shows nothing.
    void Load(CByteCursor record);
    void Load(CByteCursor record, const CLocStrings* strings);
    // Renders the string again at the stored place (after a language change).
    void Redraw();
    // Full blend when on, half when off.
    void SetHighlight(bool on);

    void Draw() override;
    i32 GetType() const override { return kObjectTextActor; }
    CBody* GetBody() override { return this; }

    i32 StoredX() const { return m_storedX; }
    i32 StoredY() const { return m_storedY; }
    u16 AlignFlags() const { return m_alignFlags; }
    u16 StringId() const { return m_stringId; }

private:
    void Render();

    i32 m_storedX = 0, m_storedY = 0;  // 24.8
    u16 m_alignFlags = 0;
    u16 m_stringId = 0;
    const CLocStrings* m_strings = nullptr;
};

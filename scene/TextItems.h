// Text items made from the text templates of "locstrings.dat": a localised
// string placed on screen with a font, a position and options.
#pragma once

#include "engine/Types.h"

class CLocStrings;
class CTextItem;

// What CreateTextItem's caller supplies instead of the template's values.
enum TextItemOverride : u32
{
    kOverrideFlags = 1,
    kOverridePosition = 2,
    kOverrideFont = 4,
};

// A text item for template id: the template's flags, position (pixels) and
// font id unless the override mask supplies them. The item gets `moves`, the
// template's string as its text, the template's extra value, box and (with
// flags bit 4) the template's trajectory from the current screen, placed so
// that the path ends at the item's position; it is appended to the current
// level's object list when there is one. Null when no template has the id,
// the font id names no font (no text then) or the heap is full.
CTextItem* CreateTextItem(CEngine* engine, const CLocStrings* strings, u32 id, u32 overrides, u8 moves,
                          u32 flagsValue, i32 x, i32 y, u32 fontId);

// A text item of a text box. (Declared interface; built with the fonts.)
#pragma once

#include "engine/Types.h"

class CTextItem
{
public:
    virtual ~CTextItem() = default;
    u8 colourShift = 0;  // palette shift of the item's glyphs, in steps of 16
};

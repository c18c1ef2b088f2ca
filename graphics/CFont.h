// A bitmap font. (Declared interface; built with the fonts and text boxes.)
#pragma once

#include "engine/CHeap.h"

class CFont : public CHeapObject
{
public:
    virtual ~CFont() = default;
    // Width of a text in pixels, "#" tags included.
    int MeasureString(const u8* text)
    {
        (void)text;
        return 0;
    }
};

// The screen base. (Declared interface; built with scene loading.)
#pragma once

#include "engine/CHeap.h"

class CLocStrings;

class CScreen : public CHeapObject
{
public:
    virtual ~CScreen() = default;
    i32 viewX = 0, viewY = 0;  // view origin in level pixels
    u16* paletteBlock = nullptr;  // first 256 colours: the scene palette sprites share
    CLocStrings* GetStrings() const { return nullptr; }
};

// The screen base. (Declared interface; built with scene loading.)
#pragma once

#include "engine/CHeap.h"

class CLevelBase;
class CLocStrings;

class CScreen : public CHeapObject
{
public:
    virtual ~CScreen() = default;
    // Reads the scene files of a prefix and makes the level.
    virtual void Load(int number, const char* npsPrefix, const char* nppPrefix)
    {
        (void)number;
        (void)npsPrefix;
        (void)nppPrefix;
    }
    // The level of a page id (the menu screen has pages; other screens none).
    virtual CLevelBase* FindLevel(int id)
    {
        (void)id;
        return nullptr;
    }
    // Accepts the first end request only.
    virtual bool RequestEnd(int code)
    {
        (void)code;
        return false;
    }
    i32 viewX = 0, viewY = 0;     // view origin in level pixels
    u16* paletteBlock = nullptr;  // first 256 colours: the scene palette sprites share
    u16 levelEnd = 0;             // set by the tick when a level's end countdown runs out
    i32 viewX2 = 0, viewY2 = 0;   // second view-origin pair, written with the first
    i32 endCode = 0;              // 0 until an end is requested
    CLocStrings* GetStrings() const { return nullptr; }
};

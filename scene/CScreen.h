// The screen base. (Declared interface; built with scene loading.)
#pragma once

#include "engine/CHeap.h"
#include "graphics/CFont.h"

class CLevelBase;
class CLocStrings;
class CTrajectory;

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
    // A walker over trajectory id starting at (x, y), or null.
    virtual CTrajectory* CreateTrajectory(u32 id, i32 x, i32 y)
    {
        (void)id;
        (void)x;
        (void)y;
        return nullptr;
    }
    // Font i of "fonts.dat"; null past the count or without fonts.
    CFont* GetFont(u32 i) const { return fonts ? fonts->GetFont(i) : nullptr; }
    CFontSet* fonts = nullptr;  // "fonts.dat"
};

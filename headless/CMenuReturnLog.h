// Notes the engine heap each time a game returns to the menu, for soak runs:
// a leak in a level, or in leaving one, shows as heap in use that grows from
// one return to the next. Every figure is taken at the same point: the end of
// the frame that built the menu screen again.
#pragma once

#include <string>
#include <vector>

#include "engine/Types.h"

class CGameApp;

struct SMenuReturn
{
    u32 number = 0;       // 1 for the first return
    u32 frame = 0;        // the frame that built the menu (counted from 0)
    u32 pageId = 0;       // the page shown, 0 when none
    u32 heapInUse = 0;    // arena bytes held by live blocks
    u32 largestFree = 0;  // the arena's largest free block
    u64 systemBytes = 0;  // the counted system heap
};

class CMenuReturnLog
{
public:
    // After each frame (frame: the one just run): true when that frame went
    // from a level to the menu, and the return is noted.
    bool AfterFrame(const CGameApp* game, u32 frame);
    const std::vector<SMenuReturn>& Returns() const { return m_returns; }

private:
    bool m_wasInMenu = true;  // a run starts in the menu
    std::vector<SMenuReturn> m_returns;
};

// "menu 3 at frame 41230 (page 10): heap in use 123456 bytes, largest free
// 789 bytes, system heap 4567 bytes"
std::string DescribeMenuReturn(const SMenuReturn& r);

/*
 * Finds the frame where the game goes from a level to the menu by comparing inMenu with its value
 * on the previous frame. It then records a numbered snapshot of the page and the heap figures.
 * DescribeMenuReturn formats one snapshot as a line of text.
 */
#include "headless/CMenuReturnLog.h"

#include <cinttypes>
#include <cstdio>

#include "engine/CHeap.h"
#include "frontend/CGameApp.h"
#include "frontend/CMenuPage.h"

bool CMenuReturnLog::AfterFrame(const CGameApp* game, u32 frame)
{
    // A null game counts as not in the menu, so the first later frame that shows the menu is noted
    // as a return.
    const bool inMenu = game && game->inMenu;
    const bool returned = inMenu && !m_wasInMenu;
    m_wasInMenu = inMenu;
    if (!returned)
        return false;
    SMenuReturn r;
    r.number = static_cast<u32>(m_returns.size()) + 1;
    r.frame = frame;
    if (const auto* page = dynamic_cast<const CMenuPage*>(game->level))
        r.pageId = page->PageId();
    if (game->heap)
    {
        r.heapInUse = game->heap->UsedBytes();
        game->heap->GetStats(nullptr, &r.largestFree, nullptr);
    }
    r.systemBytes = g_heapCounters.systemBytes;
    m_returns.push_back(r);
    return true;
}

std::string DescribeMenuReturn(const SMenuReturn& r)
{
    char line[160];
    std::snprintf(
        line, sizeof line,
        "menu %u at frame %u (page %u): heap in use %u bytes, largest free %u bytes, system heap %" PRIu64
        " bytes",
        r.number, r.frame, r.pageId, r.heapInUse, r.largestFree, r.systemBytes);
    return line;
}

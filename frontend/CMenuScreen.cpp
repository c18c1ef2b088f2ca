/*
 * Loads the whole menu scene in one pass. It first empties what a previous load left. It then
 * reads the scene entries, their palettes and page table, then every page file, and shows one
 * page. Every failure goes through FailLoad, which deletes the pages and loads the banks again, so
 * the screen ends up empty but keeps its banks. m_pageIds runs beside m_pages entry for entry, and
 * PageIndexOf and FindLevel search it to turn page ids into pages.
 */
#include "frontend/CMenuScreen.h"

#include <cstdio>

#include "app/CApplication.h"
#include "engine/CHeap.h"
#include "engine/CRecordFile.h"
#include "frontend/CGameApp.h"
#include "frontend/CMenuPage.h"
#include "frontend/GameFlow.h"
#include "graphics/CFont.h"
#include "scene/CExplosionPool.h"

namespace
{
// One palette of 256 two-byte colours; the check before the palettes asks for room for both A and
// B.
constexpr u32 kPaletteBytes = 512;
}

CMenuScreen::CMenuScreen(CApplication* engine) : CScreen(engine), m_app(engine)
{
    LoadBanks();
}

// Banks 0 and 3 are the menu's (freed with it); bank 2 is the engine's.
void CMenuScreen::LoadBanks()
{
    for (int bank : kBanks)
        (void)LoadBank(bank, bank != kSharedBank);
}

CMenuScreen::~CMenuScreen()
{
    DeletePages();
}

void CMenuScreen::DeletePages()
{
    // Only the page that is the current level gets UpdateLists before the pages are deleted.
    if (m_engine && m_engine->level)
        for (u32 i = 0; i < PageCount(); ++i)
            if (Page(i) == m_engine->level)
                Page(i)->UpdateLists();
    // Each page that is current leaves the engine without a level.
    for (u32 i = 0; i < PageCount(); ++i)
        delete Page(i);
    m_pages.Reset();
    // Both pointers are nulled after freeing, so DeletePages can run again (FailLoad, then the
    // destructor) without freeing twice.
    if (m_pageIds && m_engine && m_engine->heap)
        m_engine->heap->Free(m_pageIds);
    m_pageIds = nullptr;
    delete m_animParams;
    m_animParams = nullptr;
}

bool CMenuScreen::FailLoad()
{
    DeletePages();
    Release();
    ExplosionPoolClear(m_engine);
    // The banks are loaded again after the rest is released, as at the start of Load.
    LoadBanks();
    return false;
}

bool CMenuScreen::Load(int firstPage, const char* dataPrefix, const char* pagePrefix)
{
    ExplosionPoolClear(m_engine);
    DeletePages();
    Release();
    LoadBanks();
    m_setupBytes[0] = m_setupBytes[1] = 0;
    if (!m_app || !m_engine->package || !(paletteBlock = AllocPalettes()))
        return FailLoad();
    CByteCursor npp;
    if (!ReadSceneEntries(dataPrefix, pagePrefix, &npp))
        return FailLoad();
    CScreen::LoadBanks("menu_trajs.dat", "menu_fonts.dat");
    m_animParams = new (m_engine) CPlainRecordFile(m_engine, 0);
    if (m_animParams)
        (void)ReadRecords(m_animParams, "menu_animparams.dat", false, false);

    npp.Skip(kNppHeadBytes);
    for (u16& v : sceneValues)
        v = ReadU16(npp);
    // Needs 1024 bytes for palettes A and B; the u16 reads before and after this are checked only
    // through npp.overrun below.
    if (!npp.Has(2 * kPaletteBytes))
        return FailLoad();
    for (u32 i = 0; i < 2 * kPaletteColours; ++i)
        paletteBlock[i] = ReadU16(npp);
    if (m_engine->bitsPerPixel == 12)
        Convert565To444(paletteBlock, 2 * kPaletteColours);
    for (u16& id : m_menuPages)
        id = ReadU16(npp);
    if (npp.overrun || !LoadTileSets(&npp, pagePrefix) || !LoadPages(&npp, pagePrefix))
        return FailLoad();

    // An out-of-range firstPage falls back to page 0: with three pages, 3 or -1 both show page 0.
    const u32 first =
        firstPage >= 0 && static_cast<u32>(firstPage) < PageCount() ? static_cast<u32>(firstPage) : 0;
    m_app->SetLevel(Page(first));
    viewX2 = viewY2 = kPageViewOrigin;
    // Entry 0 keeps its raw id; entries 1..11 become page indices. For example, an id held by page
    // 2 becomes 2, and an id no page has becomes 0.
    for (int i = 1; i < kMenuPageSlots; ++i)
        m_menuPages[i] = PageIndexOf(m_menuPages[i]);
    if (auto* game = dynamic_cast<CGameApp*>(m_app))
        for (int i = 0; i < kMenuPageSlots; ++i)
            game->menuPages[i] = m_menuPages[i];
    ExplosionPoolInit(m_engine);
    return true;
}

bool CMenuScreen::LoadPages(CByteCursor* npp, const char* pagePrefix)
{
    const u32 count = ReadU32(*npp);
    // Capping count at 1000 keeps count * 4 from overflowing, and count > Remaining() / 4 rejects
    // a table longer than the file: 10 ids with only 30 bytes left (room for 7) fail.
    if (npp->overrun || count == 0 || count > kMaxPages || count > npp->Remaining() / 4)
        return false;
    m_pageIds = static_cast<u32*>(m_engine->heap ? m_engine->heap->Alloc(count * 4) : nullptr);
    if (!m_pageIds)
        return false;
    for (u32 i = 0; i < count; ++i)
        m_pageIds[i] = ReadU32(*npp);
    u32 made = 0;
    for (u32 i = 0; i < count; ++i)
    {
        char name[64];
        // Prefix "menu" and i = 7 give "menu.lvl007.dat"; a name of 64 characters or more fails
        // the load.
        const int n = std::snprintf(name, sizeof name, "%s.lvl%03d.dat", pagePrefix, static_cast<int>(i));
        if (!pagePrefix || n <= 0 || static_cast<size_t>(n) >= sizeof name)
            return false;
        u32 size = 0;
        u8* data = ReadEntry(name, &size);
        if (!data)
            return false;
        CMenuPage* page = m_app->CreateMenuPage(static_cast<int>(i));
        if (!page)
        {
            // A page the application cannot make is left out: its id finds
            // no page, and the rest of the menu works without it.
            m_engine->heap->Free(data);
            continue;
        }
        if (m_pages.AppendPtr(page) < 0)
        {
            delete page;
            m_engine->heap->Free(data);
            return false;
        }
        // The id table stays beside the page array: made <= i.
        m_pageIds[made++] = m_pageIds[i];
        page->Load(data, size, static_cast<int>(i), pagePrefix);
        // A page that failed is already in m_pages, so the DeletePages in FailLoad deletes it.
        if (page->loadFailed)
            return false;
    }
    return made > 0;
}

// A menuPages id names the first page with it; an id no page has, page 0.
u16 CMenuScreen::PageIndexOf(u32 id) const
{
    for (u32 i = 0; i < PageCount(); ++i)
        if (m_pageIds[i] == id)
            return static_cast<u16>(i);
    return 0;
}

CLevelBase* CMenuScreen::FindLevel(int id)
{
    for (u32 i = 0; i < PageCount(); ++i)
        if (m_pageIds && m_pageIds[i] == static_cast<u32>(id))
            return Page(i);
    return nullptr;
}

void CMenuScreen::SetResultCode()
{
    if (m_engine)
        m_engine->SetTransitionCode(kTransitionNewGame);
}

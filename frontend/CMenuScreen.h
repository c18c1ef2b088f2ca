// The menu screen: the scene of the front end. It loads the menu data set and
// every menu page at once, keeps all pages alive while the menu runs and
// switches between them by page id. It also fills the application's
// menuPages table, by which the game flow picks the page shown when play
// returns to the menu.
//
// "%s.npp" of the menu (little-endian):
//      0  12 bytes scene head (not read here)
//     12  four u16 scene values
//     20  palette A: 256 RGB565 colours; 532 palette B: 256 colours
//   1044  12 u16 page ids of the menuPages table
//   1068  u32 not used (the break records' count of the scene base)
//   1072  u32 page count N, then N u32 page ids; page i is "%s.lvl%03d.dat"
// "%s.nps": a u32 the scene base keeps, a u32 not used.
// Record files: "menu_trajs.dat" (trajectories), "menu_fonts.dat" (fonts),
// "menu_animparams.dat" (kept, read by nobody).
#pragma once

#include "engine/CDynArray.h"
#include "scene/CScreen.h"

class CApplication;
class CMenuPage;
class CPlainRecordFile;

class CMenuScreen : public CScreen
{
public:
    static constexpr int kMenuPageSlots = 12;
    static constexpr u32 kMaxPages = 1000;  // page files are numbered with three digits
    static constexpr int kBanks[3] = {0, 2, 3};
    static constexpr int kSharedBank = 2;  // stays loaded for the game scenes
    static constexpr i32 kPageViewOrigin = 128;

    // Makes sure that sprite banks 0, 2 and 3 are loaded (banks already
    // loaded are kept).
    explicit CMenuScreen(CApplication* engine);
    // The current page leaves; the pages, the banks 0 and 3 and everything
    // loaded go (bank 2 stays).
    ~CMenuScreen() override;

    // Loads the menu data set and all its pages and shows page firstPage (a
    // position in the page array; one past the pages shows the first). A
    // page the application cannot make (CreateMenuPage gives none) is left
    // out of the page array and the id table, which then no longer follow
    // file order (Number() keeps a page's file number). False when a scene
    // or page file is missing or does not hold what it promises (a page
    // count past the file, a refused page), when no page could be made, or
    // when the heap has no room for the page array or the id table: the
    // screen is then left empty.
    bool Load(int firstPage, const char* dataPrefix, const char* pagePrefix) override;
    // The first page (file order) with that id; null when none.
    CLevelBase* FindLevel(int id) override;
    // The player starts a game: transition code 4.
    void SetResultCode() override;

    u32 PageCount() const { return static_cast<u32>(m_pages.GetCount()); }
    CMenuPage* Page(u32 i) const
    {
        return i < PageCount() ? m_pages.GetPtrAt<CMenuPage>(static_cast<i32>(i)) : nullptr;
    }
    u32 PageIdAt(u32 i) const { return i < PageCount() && m_pageIds ? m_pageIds[i] : 0; }
    // The table as loaded: entry 0 the raw id, entries 1..11 page indices.
    const u16* MenuPages() const { return m_menuPages; }
    const u16* PaletteB() const { return paletteBlock ? paletteBlock + kPaletteColours : nullptr; }
    const CPlainRecordFile* AnimParams() const { return m_animParams; }

private:
    void LoadBanks();
    bool LoadPages(CByteCursor* npp, const char* pagePrefix);
    u16 PageIndexOf(u32 id) const;
    void DeletePages();
    bool FailLoad();

    CApplication* m_app;
    CDynArray m_pages;
    u32* m_pageIds = nullptr;  // engine heap
    CPlainRecordFile* m_animParams = nullptr;
    u8 m_setupBytes[2] = {};
    u16 m_menuPages[kMenuPageSlots] = {};
};

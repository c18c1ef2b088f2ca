// The screen base: the data set of one part of the program (the game-play
// screen or the menu screen). Load reads the scene files of a prefix in a
// fixed order, keeps them, makes the level through the engine and lets the
// level read its own level file; the screen owns everything it loaded and
// answers record lookups (panels, fonts, explosion templates, trajectories)
// for the actors of its level.
//
// Scene files (little-endian):
//   "%s.npp": a 12-byte head (not read here), the header extension of the
//     subclass, padding to a multiple of 4 from the file start, four u16 scene
//     values, 256 u16 RGB565 colours (the scene palette), the palette
//     extension of the subclass, the scene byte and 3 bytes not read, a u32
//     not read here (it steps over the break records' count), the u32 scene
//     value.
//   "%s.nps": the u32 head word, a u32 block length L counted from that
//     word's own position, then the level-set block (eight u16, at least);
//     the subclass's weapon data follows at that position + L.
//   "%s.pals.dat": the colour sets, u16 RGB565 colours (16-colour palettes
//     of the tiles), kept whole.
//   "%s.brk.dat": the break records, the scene's tile set: the u32 tile
//     count, then 32 bytes a tile (64 4-bit pixels), kept whole.
//   "%s.brk.pals.dat": one attribute byte a tile (at least the tile count),
//     kept whole.
//   "%s.lvl%03d.dat": the level file, handed to the level.
//
// Sprite banks, who frees what: a screen frees exactly the sprite banks it
// loaded itself, and only while the engine's slot still holds that very
// file; it then clears the slot. A bank it found loaded belongs to whoever
// loaded it and is never freed by this screen. A subclass that loads a bank
// for the screens after it (the menu's bank 2) loads it with LoadBank(b,
// false): it then belongs to the engine, which frees it at its teardown or
// when the heap is renewed.
#pragma once

#include "engine/ByteStream.h"
#include "engine/CDynArray.h"
#include "engine/CHeap.h"
#include "graphics/CFont.h"
#include "graphics/CLayerList.h"

class CLevelBase;
class CLocStrings;
class CTrajectory;
class CTrajectorySet;
class CRecordFile;
class CPlainRecordFile;
class CLevelSetTable;

class CScreen : public CHeapObject
{
public:
    static constexpr i32 kNoOrigin = -65536;  // the view origin until the first frame
    static constexpr u32 kPaletteBlockBytes = 1024;
    static constexpr u32 kPaletteColours = 256;
    static constexpr u32 kNppHeadBytes = 12;
    static constexpr u32 kBreakRecordBytes = 32;   // one tile: 64 4-bit pixels
    static constexpr int kSceneBanks[2] = {1, 2};  // the sprite banks Load makes sure of

    // The level-set table is made on the engine heap (null without one).
    explicit CScreen(CEngine* engine = nullptr);
    // Frees everything the screen loaded (see Release for the order), then the
    // level-set table, and clears the engine's explosion pool.
    virtual ~CScreen();
    CScreen(const CScreen&) = delete;
    CScreen& operator=(const CScreen&) = delete;

    // A walker over trajectory id starting at (x, y); null for the "none"
    // ids, an id past the count, no trajectory file or a full heap.
    virtual CTrajectory* CreateTrajectory(u32 id, i32 x, i32 y);
    // Sets the transition code at the end of the screen (subclasses).
    virtual void SetResultCode() {}
    // The player chose to leave in the pop-up (the game-play screen keeps it
    // so that its result code takes the player back to the menu).
    virtual void SetLeftThroughPopup() {}
    // Reads the scene files of number and the prefixes in their fixed order.
    // False when a scene file is missing or shorter than what is read from
    // it, or the level cannot be made: the screen is then left empty (as
    // constructed) and the caller leaves for the menu. Record files that
    // are missing are not a failure: their lookups give none.
    virtual bool Load(int number, const char* npsPrefix, const char* nppPrefix);
    // Cursor hooks: each reads its part of a scene file from c and returns
    // the cursor behind it (overrun when the data is short).
    virtual CByteCursor LoadWeapons(CByteCursor c) { return c; }
    virtual CByteCursor ReadHeaderExtension(CByteCursor c) { return c; }
    virtual CByteCursor ReadPaletteExtension(CByteCursor c) { return c; }
    // The subclass's template files, read after the level is made.
    virtual bool LoadTemplates() { return true; }
    // A 1024-byte engine-heap block; the scene palette is its first half.
    virtual u16* AllocPalettes();
    // Deferred deletion of every object of every level.
    virtual void ResetPanels();
    // Accepts the first end request only: false (keeping the first code)
    // once the end code is above 0.
    virtual bool RequestEnd(int code);
    // The level of a page id (the menu screen has pages; other screens none).
    virtual CLevelBase* FindLevel(int id)
    {
        (void)id;
        return nullptr;
    }

    // Record lookups. The "none" ids (0xBADA, 0xFFFF), an index past the
    // count and a missing file give none: an empty cursor (pos null) or null;
    // the caller goes on without the object.
    CByteCursor GetTrajectoryRecord(u32 id) const;
    CByteCursor GetPanelRecord(u32 i) const;
    CByteCursor GetFontRecord(u32 i) const;
    // Bounded by the record's own size.
    CByteCursor GetExplosionTemplate(u32 i) const;
    // Font i of the font set; null past the count or without fonts.
    CFont* GetFont(u32 i) const;
    // The font whose record's first u32 is id; null when none.
    CFont* FindFont(u32 id) const;
    void SetViewOrigin(i32 x, i32 y)
    {
        viewX = viewX2 = x;
        viewY = viewY2 = y;
    }

    CLocStrings* GetStrings() const { return m_strings; }
    CLevelSetTable* GetLevelSet() const { return m_levelSet; }
    // The level objects; the level made by Load is element 0.
    i32 LevelCount() const { return m_levels.GetCount(); }
    CLevelBase* Level(i32 i) const
    {
        return i >= 0 && i < m_levels.GetCount() ? m_levels.GetPtrAt<CLevelBase>(i) : nullptr;
    }
    // The colour sets of "%s.pals.dat" (RGB444 in 12-bit colour).
    const u16* ColourSets() const { return m_colourSets; }
    u32 ColourSetCount() const { return m_colourSetCount; }
    // The break records (tiles) of "%s.brk.dat": their count and their
    // bytes, 32 a tile; the attribute bytes of "%s.brk.pals.dat".
    u32 BreakCount() const { return m_breakCount; }
    CByteCursor BreakRecords() const;
    CByteCursor BreakPalettes() const { return CByteCursor(m_brkPals, m_brkPalsSize); }
    // The tiles, their attributes and the colour sets as a layer list's tile set.
    STileSet TileSet() const;
    u32 NpsHead() const { return m_npsHead; }
    // The bits of sprite banks (bit b = bank b) this screen loaded and frees.
    u8 OwnedBanks() const { return m_ownedBanks; }

    i32 viewX = kNoOrigin, viewY = kNoOrigin;  // view origin in level pixels
    u16* paletteBlock = nullptr;               // first 256 colours: the scene palette sprites share
    u32 sceneValue = 0;
    u8 sceneByte = 0;
    u16 levelEnd = 0;                            // set by the tick when a level's end countdown runs out
    i32 viewX2 = kNoOrigin, viewY2 = kNoOrigin;  // second view-origin pair, written with the first
    u16 sceneValues[4] = {};                     // the game level reads the first
    i32 endCode = 0;                             // 0 until an end is requested
    // The font set GetFont reads: the screen's own after Load (a test or a
    // subclass may point it at another; the screen frees only its own).
    CFontSet* fonts = nullptr;

protected:
    // Reads a package entry whole into a new engine-heap buffer and gives its
    // size; null (size 0) when absent, empty, damaged or out of memory.
    virtual u8* ReadEntry(const char* name, u32* size);
    // Loads a record file by name; false when absent, empty or damaged.
    virtual bool ReadRecords(CRecordFile* file, const char* name, bool createElements, bool useSystemHeap);
    // Loads "a%03d.dat" into sprite bank b when that slot is empty; owned:
    // the screen frees it (see the rule at the top). False when the bank
    // is still empty after.
    bool LoadBank(int bank, bool owned);
    // Frees what Load read, in the destructor's order; the screen is as
    // constructed after (but for the end code and view origin).
    void Release();
    // For a screen whose scene files are laid out apart from the game's (the
    // menu): the parts of Load it shares. ReadSceneEntries reads "%s.npp"
    // and "%s.nps" whole (keeping the first u32 of the latter as the head
    // word) and gives the .npp bytes; LoadTileSets reads the colour sets,
    // the break records (stepping c over one u32) and their attribute
    // bytes. Each is false when its file is missing or short.
    bool ReadSceneEntries(const char* npsPrefix, const char* nppPrefix, CByteCursor* npp);
    bool LoadTileSets(CByteCursor* c, const char* nppPrefix);
    // The trajectory bank and font bank from the record files named, and the
    // string tables; a missing record file is no failure (lookups give none).
    void LoadBanks(const char* trajectoryFile, const char* fontFile);

    CEngine* m_engine;

private:
    bool LoadSceneFiles(int number, const char* npsPrefix, const char* nppPrefix);
    bool LoadRecordFiles();
    bool ReadNps(CByteCursor* weapons, CByteCursor* levelSet);
    bool ReadNpp(CByteCursor* c, const char* nppPrefix);
    bool LoadColourSets(const char* nppPrefix);
    bool LoadBreaks(CByteCursor* c, const char* nppPrefix);
    bool MakeLevel(int number, const char* nppPrefix);
    void FreeBanks();
    void FreeBuffer(u8** p);
    bool Fail();

    u32 m_npsHead = 0;
    u8* m_nps = nullptr;
    u32 m_npsSize = 0;
    u8* m_npp = nullptr;
    u32 m_nppSize = 0;
    CLevelSetTable* m_levelSet = nullptr;
    CLocStrings* m_strings = nullptr;
    u32 m_breakCount = 0;
    u8* m_brk = nullptr;
    u32 m_brkSize = 0;
    u8* m_brkPals = nullptr;
    u32 m_brkPalsSize = 0;
    u16* m_colourSets = nullptr;
    u32 m_colourSetCount = 0;
    CDynArray m_levels;
    u8* m_spare = nullptr;  // freed when set; the base never fills it
    CPlainRecordFile* m_panels = nullptr;
    CFontSet* m_fonts = nullptr;
    CTrajectorySet* m_trajectories = nullptr;
    CPlainRecordFile* m_explosionTemplates = nullptr;
    CRecordFile* m_banks[4] = {};  // the banks this screen loaded, by slot
    u8 m_ownedBanks = 0;
};

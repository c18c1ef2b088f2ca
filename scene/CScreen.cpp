#include "scene/CScreen.h"

#include <cstdio>

#include "engine/CEngine.h"
#include "engine/CLocStrings.h"
#include "engine/CPakFile.h"
#include "engine/CRecordFile.h"
#include "scene/CExplosionPool.h"
#include "scene/CLevelBase.h"
#include "scene/CLevelSetTable.h"
#include "scene/CObjectList.h"
#include "scene/CTrajectorySet.h"
#include "scene/ExplosionTemplate.h"

namespace
{
constexpr u32 kNameCapacity = 64;

// A file name from a pattern and a prefix (and a number); false when the
// prefix is missing or the name does not fit.
bool FormatName(char (&out)[kNameCapacity], const char* pattern, const char* prefix, int number = 0)
{
    if (!prefix)
        return false;
    const int n = std::snprintf(out, sizeof out, pattern, prefix, number);
    return n > 0 && static_cast<u32>(n) < sizeof out;
}

// Record i of a file as a cursor to the end of its data; empty (pos null)
// for the "none" ids, an index past the count or no file.
CByteCursor RecordOf(const CRecordFile* file, u32 i)
{
    if (!file || i == CRecordFile::kNone || i == CRecordFile::kNone16 || i >= file->Count())
        return CByteCursor();
    return file->RecordCursor(i);
}

// The cursor moved up to the next multiple of 4 from the start of the data.
void AlignCursor(CByteCursor* c, const u8* start)
{
    const size_t offset = static_cast<size_t>(c->pos - start);
    c->Skip(((offset + 3) & ~static_cast<size_t>(3)) - offset);
}
}  // namespace

CScreen::CScreen(CEngine* engine) : m_engine(engine), m_levelSet(new (engine) CLevelSetTable(engine)) {}

CScreen::~CScreen()
{
    Release();
    delete m_levelSet;
    m_levelSet = nullptr;
    ExplosionPoolClear(m_engine);
}

// The destructor's order: sprite banks, level objects, the npp, nps and brk
// buffers, the string table, the brk.pals data, the explosion-template,
// panel, font and trajectory files, the colour sets and the palette block.
// The levels go after the banks but before everything their objects may
// still read (strings, records, palettes).
void CScreen::Release()
{
    FreeBanks();
    for (i32 i = 0; i < m_levels.GetCount(); ++i)
        delete m_levels.GetPtrAt<CLevelBase>(i);
    m_levels.Reset();
    FreeBuffer(&m_npp);
    FreeBuffer(&m_nps);
    FreeBuffer(&m_brk);
    m_nppSize = m_npsSize = m_brkSize = 0;
    m_breakCount = 0;
    m_npsHead = 0;
    delete m_strings;
    m_strings = nullptr;
    FreeBuffer(&m_brkPals);
    m_brkPalsSize = 0;
    delete m_explosionTemplates;
    m_explosionTemplates = nullptr;
    delete m_panels;
    m_panels = nullptr;
    if (fonts == m_fonts)
        fonts = nullptr;
    delete m_fonts;
    m_fonts = nullptr;
    delete m_trajectories;
    m_trajectories = nullptr;
    u8* colourSets = reinterpret_cast<u8*>(m_colourSets);
    FreeBuffer(&colourSets);
    m_colourSets = nullptr;
    m_colourSetCount = 0;
    u8* palettes = reinterpret_cast<u8*>(paletteBlock);
    FreeBuffer(&palettes);
    paletteBlock = nullptr;
    FreeBuffer(&m_spare);
    sceneValue = 0;
    sceneByte = 0;
    for (u16& v : sceneValues)
        v = 0;
}

void CScreen::FreeBuffer(u8** p)
{
    if (*p && m_engine && m_engine->heap)
        m_engine->heap->Free(*p);
    *p = nullptr;
}

bool CScreen::LoadBank(int bank, bool owned)
{
    if (!m_engine || !m_engine->spriteBanks || bank < 0 ||
        bank >= static_cast<int>(CEngine::kSpriteBankCount))
        return false;
    if (m_engine->spriteBanks[bank])
        return true;
    char name[kNameCapacity];
    std::snprintf(name, sizeof name, "a%03d.dat", bank);
    CPlainRecordFile* file = new (m_engine) CPlainRecordFile(m_engine, 0);
    if (!file)
        return false;
    if (!ReadRecords(file, name, false, true))
    {
        delete file;
        return false;
    }
    m_engine->spriteBanks[bank] = file;
    if (owned)
    {
        m_banks[bank] = file;
        m_ownedBanks = static_cast<u8>(m_ownedBanks | (1u << bank));
    }
    return true;
}

// Only the banks this screen loaded, and only while the slot still holds
// that file: a slot another screen has refilled is theirs.
void CScreen::FreeBanks()
{
    for (u32 b = 0; b < CEngine::kSpriteBankCount; ++b)
    {
        CRecordFile* file = m_banks[b];
        m_banks[b] = nullptr;
        if (!file)
            continue;
        if (m_engine && m_engine->spriteBanks && m_engine->spriteBanks[b] == file)
        {
            delete file;
            m_engine->spriteBanks[b] = nullptr;
        }
    }
    m_ownedBanks = 0;
}

u8* CScreen::ReadEntry(const char* name, u32* size)
{
    *size = 0;
    CPakFile* package = m_engine ? m_engine->package : nullptr;
    if (!package)
        return nullptr;
    const u32 expected = package->GetSize(name);
    u8* data = expected ? package->Load(name) : nullptr;
    *size = data ? expected : 0;
    return data;
}

bool CScreen::ReadRecords(CRecordFile* file, const char* name, bool createElements, bool useSystemHeap)
{
    return file && file->Load(name, createElements, useSystemHeap) > 0;
}

bool CScreen::Fail()
{
    Release();
    ExplosionPoolClear(m_engine);
    return false;
}

// Particles of an earlier load read that load's templates: they go before
// the templates do.
bool CScreen::Load(int number, const char* npsPrefix, const char* nppPrefix)
{
    ExplosionPoolClear(m_engine);
    Release();
    if (!m_engine || !m_engine->package || !m_levelSet)
        return false;
    if (!LoadSceneFiles(number, npsPrefix, nppPrefix))
        return Fail();
    ExplosionPoolInit(m_engine);
    return true;
}

bool CScreen::LoadSceneFiles(int number, const char* npsPrefix, const char* nppPrefix)
{
    // A missing bank is not a failure: its sprites draw nothing.
    for (int bank : kSceneBanks)
        LoadBank(bank, true);
    char name[kNameCapacity];
    if (!FormatName(name, "%s.npp", nppPrefix) || !(m_npp = ReadEntry(name, &m_nppSize)))
        return false;
    if (!FormatName(name, "%s.nps", npsPrefix) || !(m_nps = ReadEntry(name, &m_npsSize)))
        return false;
    CByteCursor weapons, levelSet;
    if (!ReadNps(&weapons, &levelSet))
        return false;
    if (!LoadRecordFiles())
        return false;
    if (LoadWeapons(weapons).overrun)
        return false;
    if (m_strings)
        m_strings->LoadTemplates(CLocStrings::kTemplateFileName);
    m_fonts = new (m_engine) CFontSet(m_engine);
    if (m_fonts && ReadRecords(m_fonts, "fonts.dat", true, true))
        fonts = m_fonts;
    if (m_levelSet->Read(levelSet).overrun)
        return false;
    CByteCursor npp(m_npp, m_nppSize);
    return ReadNpp(&npp, nppPrefix) && MakeLevel(number, nppPrefix);
}

// The head word, then the block length L counted from its own position: the
// level-set block follows the length word, the weapon data starts at L.
bool CScreen::ReadNps(CByteCursor* weapons, CByteCursor* levelSet)
{
    CByteCursor c(m_nps, m_npsSize);
    m_npsHead = ReadU32(c);
    const CByteCursor lengthAt = c;
    const u32 length = ReadU32(c);
    if (c.overrun || length < 4 || length > lengthAt.Remaining())
        return false;
    *levelSet = CByteCursor(c.pos, lengthAt.pos + length);
    *weapons = lengthAt.At(length);
    return true;
}

// Missing record files are allowed: every lookup in them then gives none.
bool CScreen::LoadRecordFiles()
{
    m_explosionTemplates = new (m_engine) CPlainRecordFile(m_engine, 0);
    ReadRecords(m_explosionTemplates, "wybuchy.dat", false, true);
    m_panels = new (m_engine) CPlainRecordFile(m_engine, 0);
    ReadRecords(m_panels, "panels.dat", false, true);
    m_trajectories = new (m_engine) CTrajectorySet(m_engine);
    ReadRecords(m_trajectories, "trajectories.dat", true, false);
    m_strings = new (m_engine) CLocStrings(m_engine);
    return true;
}

bool CScreen::ReadNpp(CByteCursor* c, const char* nppPrefix)
{
    c->Skip(kNppHeadBytes);
    *c = ReadHeaderExtension(*c);
    // A hook that ran out of data may hand back an empty cursor: it has no
    // place in the file to align from.
    if (c->overrun)
        return false;
    AlignCursor(c, m_npp);
    for (u16& v : sceneValues)
        v = ReadU16(*c);
    if (c->overrun || !(paletteBlock = AllocPalettes()))
        return false;
    for (u32 i = 0; i < kPaletteColours; ++i)
        paletteBlock[i] = ReadU16(*c);
    if (c->overrun)
        return false;
    if (m_engine->bitsPerPixel == 12)
        Convert565To444(paletteBlock, kPaletteColours);
    *c = ReadPaletteExtension(*c);
    sceneByte = ReadU8(*c);
    c->Skip(3);
    if (c->overrun || !LoadTileSets(c, nppPrefix))
        return false;
    sceneValue = ReadU32(*c);
    return !c->overrun;
}

bool CScreen::LoadTileSets(CByteCursor* c, const char* nppPrefix)
{
    if (!LoadColourSets(nppPrefix) || !LoadBreaks(c, nppPrefix))
        return false;
    char name[kNameCapacity];
    if (!FormatName(name, "%s.brk.pals.dat", nppPrefix) || !(m_brkPals = ReadEntry(name, &m_brkPalsSize)))
        return false;
    return m_brkPalsSize >= m_breakCount;  // one attribute byte a tile
}

bool CScreen::ReadSceneEntries(const char* npsPrefix, const char* nppPrefix, CByteCursor* npp)
{
    char name[kNameCapacity];
    if (!m_engine || !FormatName(name, "%s.npp", nppPrefix) || !(m_npp = ReadEntry(name, &m_nppSize)))
        return false;
    if (!FormatName(name, "%s.nps", npsPrefix) || !(m_nps = ReadEntry(name, &m_npsSize)))
        return false;
    CByteCursor nps(m_nps, m_npsSize);
    m_npsHead = ReadU32(nps);
    (void)ReadU32(nps);
    *npp = CByteCursor(m_npp, m_nppSize);
    return !nps.overrun;
}

void CScreen::LoadBanks(const char* trajectoryFile, const char* fontFile)
{
    m_trajectories = new (m_engine) CTrajectorySet(m_engine);
    ReadRecords(m_trajectories, trajectoryFile, true, false);
    m_strings = new (m_engine) CLocStrings(m_engine);
    m_fonts = new (m_engine) CFontSet(m_engine);
    if (m_fonts && ReadRecords(m_fonts, fontFile, true, true))
        fonts = m_fonts;
}

// The colour sets land in an engine-heap buffer of the entry's size; in
// 12-bit colour they are converted once here, never at draw time.
bool CScreen::LoadColourSets(const char* nppPrefix)
{
    char name[kNameCapacity];
    u32 size = 0;
    u8* data = FormatName(name, "%s.pals.dat", nppPrefix) ? ReadEntry(name, &size) : nullptr;
    if (!data)
        return false;
    m_colourSets = reinterpret_cast<u16*>(data);
    m_colourSetCount = size / 2;
    if (m_engine->bitsPerPixel == 12)
        for (u32 i = 0; i < m_colourSetCount; ++i)
        {
            u16 colour = LoadU16(data + 2 * i);
            Convert565To444(&colour, 1);
            StoreU16(data + 2 * i, colour);
        }
    return true;
}

bool CScreen::LoadBreaks(CByteCursor* c, const char* nppPrefix)
{
    char name[kNameCapacity];
    if (!FormatName(name, "%s.brk.dat", nppPrefix) || !(m_brk = ReadEntry(name, &m_brkSize)))
        return false;
    CByteCursor brk(m_brk, m_brkSize);
    m_breakCount = ReadU32(brk);
    c->Skip(4);
    // The count must not promise more tiles than the file holds.
    return !brk.overrun && !c->overrun && m_breakCount <= brk.Remaining() / kBreakRecordBytes;
}

CByteCursor CScreen::BreakRecords() const
{
    return m_brk ? CByteCursor(m_brk + 4, m_breakCount * kBreakRecordBytes) : CByteCursor();
}

STileSet CScreen::TileSet() const
{
    STileSet set;
    set.tiles = BreakRecords().pos;
    set.tileCount = BreakCount();
    set.attributes = BreakPalettes().pos;
    set.palettes = ColourSets();
    set.paletteCount = ColourSetCount() / 16;
    return set;
}

// The level is made first and owned by the screen from then on; its level
// file is handed over to it (the level keeps the buffer and frees it).
bool CScreen::MakeLevel(int number, const char* nppPrefix)
{
    if (!m_levels.SetCount(1))
        return false;
    m_levels.SetPtrAt(0, nullptr);
    CLevelBase* level = m_engine->CreateSceneLevel(number);
    if (!level)
        return false;
    m_levels.SetPtrAt(0, level);
    if (!LoadTemplates())
        return false;
    char name[kNameCapacity];
    if (!FormatName(name, "%s.lvl%03d.dat", nppPrefix, number))
        return false;
    u32 size = 0;
    u8* data = ReadEntry(name, &size);
    if (!data)
        return false;
    level->Load(data, size, number, nppPrefix);
    return !level->loadFailed;
}

u16* CScreen::AllocPalettes()
{
    if (!m_engine || !m_engine->heap)
        return nullptr;
    return static_cast<u16*>(m_engine->heap->Alloc(kPaletteBlockBytes));
}

void CScreen::ResetPanels()
{
    for (i32 i = 0; i < m_levels.GetCount(); ++i)
        if (CLevelBase* level = m_levels.GetPtrAt<CLevelBase>(i))
            if (CObjectList* list = level->GetObjectList())
                list->DeleteDeferred();
}

bool CScreen::RequestEnd(int code)
{
    if (endCode > 0)
        return false;
    endCode = code;
    return true;
}

CTrajectory* CScreen::CreateTrajectory(u32 id, i32 x, i32 y)
{
    if (!m_trajectories || id == CRecordFile::kNone || id == CRecordFile::kNone16)
        return nullptr;
    return m_trajectories->CreateTrajectory(id, x, y);
}

CByteCursor CScreen::GetTrajectoryRecord(u32 id) const
{
    return RecordOf(m_trajectories, id);
}

CByteCursor CScreen::GetPanelRecord(u32 i) const
{
    return RecordOf(m_panels, i);
}

CByteCursor CScreen::GetFontRecord(u32 i) const
{
    return RecordOf(fonts, i);
}

CByteCursor CScreen::GetExplosionTemplate(u32 i) const
{
    const CByteCursor c = ExplosionTemplateRecord(m_explosionTemplates, i);
    return c.overrun ? CByteCursor() : c;
}

CFont* CScreen::GetFont(u32 i) const
{
    return fonts ? fonts->GetFont(i) : nullptr;
}

CFont* CScreen::FindFont(u32 id) const
{
    for (u32 i = 0; fonts && i < fonts->Count(); ++i)
    {
        CByteCursor c = fonts->RecordCursor(i);
        if (ReadU32(c) == id && !c.overrun)
            return fonts->GetFont(i);
    }
    return nullptr;
}

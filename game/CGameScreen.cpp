#include "game/CGameScreen.h"

#include <algorithm>

#include <new>

#include "engine/CHeap.h"
#include "game/CGameLevel.h"
#include "game/CPaletteFlash.h"
#include "game/CPlayerShip.h"
#include "game/CStarField.h"
#include "game/Speeds.h"
#include "scene/CObjectList.h"
#include "scene/ExplosionTemplate.h"

namespace
{
constexpr char kWeaponFileName[] = "tware_weaps.dat";
constexpr char kBonusFileName[] = "bonusy.dat";
constexpr char kBossFileName[] = "bossy.dat";
constexpr char kShipFileName[] = "flyingships.dat";
constexpr char kObjectFileName[] = "stw_templates.dat";

bool IsNoneId(u32 id)
{
    return id == CRecordFile::kNone || id == CRecordFile::kNone16;
}

// A raw record bounded by the next record's start (or the file's end); empty
// for the "none" ids, an id past the count or no file.
CByteCursor RawRecord(const CRecordFile* file, u32 id)
{
    if (!file || IsNoneId(id) || id >= file->Count())
        return CByteCursor();
    CByteCursor c = file->RecordCursor(id);
    if (id + 1 < file->Count())
    {
        const u8* next = file->RecordPtr(id + 1);
        if (next && next >= c.pos && next < c.end)
            c.end = next;
    }
    return c;
}

// A turn-rate value: a u32 of the record for a signed 16-bit rate, held at
// 0x7FFF. Cut to its low 16 bits, 0x10000 gave no turn at all and 0xFFFF a
// maximum of -1 that spun the ship the wrong way.
u32 ReadTurnValue(CByteCursor& c)
{
    constexpr u32 kMaxTurn = 0x7FFF;
    const u32 v = ReadU32(c);
    return v > kMaxTurn ? kMaxTurn : v;
}

template <typename T> void DeleteAndClear(T** p)
{
    delete *p;
    *p = nullptr;
}
}  // namespace

bool CShipTemplate::Read(CByteCursor c)
{
    sprite = TakeSpriteRecord(c);
    explosionId = ReadU16(c);
    score = ReadU16(c);
    collisionDamage = static_cast<u16>(ReadU32(c));
    flags = ReadU16(c);
    fireRate = ReadU16(c);
    fireRateTerm = ReadU16(c);
    c.Skip(2);
    exhaustSprite = TakeSpriteRecord(c);
    speed = ReadSpeed(c);
    speedY = ReadSpeed(c);
    weaponKind = ReadU16(c);
    weaponPower = ReadU16(c);
    starCount = static_cast<u8>(ReadU16(c));
    hitPoints = ReadU16(c);
    particleA = ReadU32(c);
    particleInterval = ReadU32(c);
    particleB = ReadU32(c);
    turnStart = ReadTurnValue(c);
    turnAccel = ReadTurnValue(c);
    turnMax = ReadTurnValue(c);
    turnDecel = ReadTurnValue(c);
    particleSprite = TakeSpriteRecord(c);
    return !c.overrun;
}

CShipTemplateFile::~CShipTemplateFile()
{
    Clear();
}

void CShipTemplateFile::DestroyElement(void* element)
{
    delete static_cast<CShipTemplate*>(element);
}

// A record too short for its fields makes no template: its id then gives none.
void* CShipTemplateFile::CreateElement(CEngine* engine, CByteCursor record)
{
    auto* ship = new (engine) CShipTemplate(engine);
    if (ship && !ship->Read(record))
    {
        delete ship;
        ship = nullptr;
    }
    return ship;
}

CGameScreen::CGameScreen(CApplication* engine) : CScreen(engine), m_app(engine)
{
    m_ownStars = new (engine) CStarField(engine);
    starField = m_ownStars;
    if (engine && engine->heap)
    {
        void* block = engine->heap->Alloc(static_cast<u32>(sizeof(AreaWeightRecord) * kMaxAreas));
        if (block)
        {
            m_ownAreas = static_cast<AreaWeightRecord*>(block);
            for (int i = 0; i < kMaxAreas; ++i)
                new (&m_ownAreas[i]) AreaWeightRecord();
        }
    }
    areas = m_ownAreas;
}

// The level goes first: its shots, ships and flash still read the templates,
// the weapon records and the palettes while they are destroyed.
CGameScreen::~CGameScreen()
{
    Release();
    FreeTemplates();
    if (m_ownAreas && m_engine && m_engine->heap)
        m_engine->heap->Free(m_ownAreas);
    if (areas == m_ownAreas)
        areas = nullptr;
    m_ownAreas = nullptr;
    if (starField == m_ownStars)
        starField = nullptr;
    DeleteAndClear(&m_ownStars);
}

void CGameScreen::FreeTemplates()
{
    DeleteAndClear(&m_bonuses);
    DeleteAndClear(&m_bosses);
    DeleteAndClear(&m_ships);
    DeleteAndClear(&m_objects);
    m_paletteCount = 0;
    m_weaponRecords = CWeaponRecords();
    if (m_weaponFile && m_engine && m_engine->heap)
        m_engine->heap->Free(m_weaponFile);
    m_weaponFile = nullptr;
    m_weaponFileSize = 0;
}

bool CGameScreen::Load(int number, const char* npsPrefix, const char* nppPrefix)
{
    m_paletteCount = 0;
    if (CScreen::Load(number, npsPrefix, nppPrefix))
        return true;
    FreeTemplates();
    return false;
}

// The weapon file is not part of the scene data: the cursor goes back as it
// came. A missing or short file leaves the kinds it lacks without a record.
CByteCursor CGameScreen::LoadWeapons(CByteCursor c)
{
    FreeTemplates();
    m_weaponFile = ReadEntry(kWeaponFileName, &m_weaponFileSize);
    if (!m_weaponFile)
        return c;
    m_weaponRecords.Index(m_weaponFile, m_weaponFileSize);
    return c;
}

// Missing template files are not a failure: their lookups give none.
bool CGameScreen::LoadTemplates()
{
    DeleteAndClear(&m_bonuses);
    DeleteAndClear(&m_bosses);
    DeleteAndClear(&m_ships);
    DeleteAndClear(&m_objects);
    m_bonuses = new (m_engine) CPlainRecordFile(m_engine, 0);
    m_bosses = new (m_engine) CPlainRecordFile(m_engine, 0);
    m_ships = new (m_engine) CShipTemplateFile(m_engine);
    m_objects = new (m_engine) CPlainRecordFile(m_engine, 0);
    if (!m_bonuses || !m_bosses || !m_ships || !m_objects)
        return false;
    ReadRecords(m_bonuses, kBonusFileName, false, false);
    ReadRecords(m_bosses, kBossFileName, false, false);
    ReadRecords(m_ships, kShipFileName, true, false);
    ReadRecords(m_objects, kObjectFileName, false, false);
    FillPaletteList();
    return true;
}

// The main palette, then the 16-colour palettes of the colour sets, as many
// as the list holds.
void CGameScreen::FillPaletteList()
{
    m_paletteCount = 0;
    if (paletteBlock)
        m_paletteList[m_paletteCount++] = paletteBlock;
    const u16* sets = ColourSets();
    // The scene byte counts the set's palettes; the file bounds it.
    const u32 setCount = std::min<u32>(sceneByte, ColourSetCount() / kSetPaletteEntries);
    for (u32 i = 0; sets && i < setCount && m_paletteCount < kMaxPalettes; ++i)
        m_paletteList[m_paletteCount++] = const_cast<u16*>(sets + i * kSetPaletteEntries);
}

CShipTemplate* CGameScreen::GetShipTemplate(u32 id) const
{
    return m_ships && !IsNoneId(id) ? static_cast<CShipTemplate*>(m_ships->At(id)) : nullptr;
}

CByteCursor CGameScreen::GetBonusRecord(u32 id) const
{
    return RawRecord(m_bonuses, id & 0xFFFF);
}

CByteCursor CGameScreen::GetBossRecord(u32 id) const
{
    return RawRecord(m_bosses, id & 0xFFFF);
}

CByteCursor CGameScreen::GetObjectTemplate(u32 id) const
{
    return RawRecord(m_objects, id);
}

i32 CGameScreen::KillPercent(i64 destroyed, i64 total)
{
    if (total <= 0)
        return 0;
    const i64 percent = destroyed * 100 / total;
    if (percent > kFullPercent)
        return 100;
    // Weights given back (below 0) can outweigh the total many times over.
    return static_cast<i32>(percent < INT32_MIN ? INT32_MIN : percent);
}

void CGameScreen::AddEnemies(i32 weight)
{
    totalWeight += weight;
    killPercent = KillPercent(destroyedWeight, totalWeight);
}

// A negative share (weights given back) counts as done rather than as a debt.
void CGameScreen::AddKills(i32 weight)
{
    destroyedWeight += weight;
    killPercent = KillPercent(destroyedWeight, totalWeight);
    if (killPercent < 0)
        killPercent = 100;
}

u8 CGameScreen::ResultFor(bool inMenu, bool left, bool livesLeft, i32 percent, i32 required)
{
    if (inMenu)
        return kResultNewGame;
    if (left)
        return kResultLeave;
    if (!livesLeft)
        return kResultGameOver;
    if (percent < required)
        return kResultLevelFailed;
    return kResultLevelDone;
}

// Without a player ship nothing says lives are gone: the level is judged on
// its kills alone.
void CGameScreen::SetResultCode()
{
    const bool inMenu = m_engine && m_engine->inMenu;
    const CGameLevel* level = !inMenu && m_engine ? static_cast<const CGameLevel*>(m_engine->level) : nullptr;
    const CPlayerShip* ship = level ? level->playerShip : nullptr;
    const bool livesLeft = !ship || ship->lives > 0;
    const i32 required = level ? level->GetRequiredPercent() : 0;
    resultCode = ResultFor(inMenu, leftThroughPopup != 0, livesLeft, killPercent, required);
    if (m_engine)
        m_engine->SetTransitionCode(resultCode);
}

// The results count the end down and then set the result code. Once a code
// is set the level is over: a late request (the ship still above the top)
// makes no second results. Without results (no front end, or no room on the
// heap) nothing would count down, so the code is set at once.
bool CGameScreen::RequestEnd(int code)
{
    if (resultCode != kResultNone || !CScreen::RequestEnd(code))
        return false;
    CGameObject* results = m_app ? m_app->CreateResultsScreen(this) : nullptr;
    CObjectList* list = m_engine ? m_engine->GetObjectList() : nullptr;
    if (results && list)
        list->AddTail(results);
    else
    {
        delete results;
        SetResultCode();
    }
    return true;
}

void CGameScreen::DestroyStarField()
{
    if (starField == m_ownStars)
        DeleteAndClear(&m_ownStars);
    starField = nullptr;
}

// The flash clears the running byte when it ends; until then a new one is
// refused. Without an object list the flash could not run its steps.
void CGameScreen::SpawnLightning()
{
    if (flashRunning)
        return;
    CObjectList* list = m_engine ? m_engine->GetObjectList() : nullptr;
    if (!list)
        return;
    auto* flash = new (m_engine) CPaletteFlash(m_engine, m_paletteList, m_paletteCount, &flashRunning);
    if (flash)
        list->AddTail(flash);
}

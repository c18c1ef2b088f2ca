#include "game/CGameLevel.h"

#include "app/CApplication.h"
#include "audio/CSoundManager.h"
#include "engine/CEngine.h"
#include "engine/CLocStrings.h"
#include "engine/CRecordFile.h"
#include "engine/StrPrintf.h"
#include "game/CGameScreen.h"
#include "game/CPlayerShip.h"
#include "game/CStarField.h"
#include "game/GameWorld.h"
#include "game/GroundRules.h"
#include "game/LevelObjects.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CLayer.h"
#include "graphics/CLayerList.h"
#include "graphics/CTransition.h"
#include "scene/CLevelSetTable.h"
#include "scene/CObjectList.h"
#include "scene/ExplosionTemplate.h"
#include "scene/ObjectTypes.h"

namespace
{
constexpr i32 kGameLengthOption = 101;
constexpr i32 kViewOrigin = 128;  // where the view starts before the first frame
constexpr u32 kAllDrawLayers = 0xFFFF;

// What ClearEnemies ends: enemies, shots, stars, bonuses, explosions,
// flashes and emitters. The ship, the banner, the results screen, path
// followers and depth decorations stay.
constexpr i32 kEnemyTypes[] = {kObjectSpriteObject,
                               kObjectWaveSpawner,
                               kObjectEnemyShip,
                               kObjectShot,
                               kObjectStar,
                               kObjectGroundVehicle,
                               kObjectBoss,
                               kObjectBossPart,
                               kObjectBonus,
                               kObjectExplosionPiece,
                               kObjectSalvoFollow,
                               kObjectHuman,
                               kObjectPaletteFlash,
                               kObjectExplosionEmitter,
                               kObjectSalvoFollowShot,
                               kObjectGroundStructure,
                               kObjectSalvoFixed,
                               kObjectGroundTarget};

bool StartFits(i32 v)
{
    return v > -CGameLevel::kMaxStart && v < CGameLevel::kMaxStart;
}

i32 BoundEdge(i32 v)
{
    return v < -CGameLevel::kMaxEdge ? -CGameLevel::kMaxEdge
                                     : (v > CGameLevel::kMaxEdge ? CGameLevel::kMaxEdge : v);
}

bool IsEnemyType(i32 type)
{
    for (i32 t : kEnemyTypes)
        if (t == type)
            return true;
    return false;
}

// The cursor moved up to the next multiple of 4 counted from start.
void AlignFrom(CByteCursor* c, const u8* start)
{
    const size_t offset = static_cast<size_t>(c->pos - start);
    c->Skip(((offset + 3) & ~static_cast<size_t>(3)) - offset);
}
}  // namespace

CGameLevel::CGameLevel(CEngine* engine, int arg) : CLevelBase(engine, arg)
{
    playRight = static_cast<i32>(engine && engine->bufferWidth ? engine->bufferWidth : 304) << 8;
    playBottom = static_cast<i32>(engine && engine->bufferHeight ? engine->bufferHeight : 336) << 8;
}

CGameLevel::~CGameLevel()
{
    delete m_layerFile;
    m_layerFile = nullptr;
}

// Widths up to the view's own leave nothing to scroll over: the unsigned
// difference would wrap into a ratio that throws the camera far off.
i32 CGameLevel::ScrollRatioFor(u16 mainWidth)
{
    if (mainWidth <= kViewWidth)
        return 0;
    return static_cast<i32>((static_cast<u32>(mainWidth) - kViewWidth) * 256u / static_cast<u32>(kViewWidth));
}

void CGameLevel::Load(u8* data, u32 size, int number, const char* prefix)
{
    CLevelBase::Load(data, size, number, prefix);
    m_data = data;
    m_size = data ? size : 0;
    CByteCursor c(m_data, m_size);
    if (!ReadHeader(c))
    {
        loadFailed = 1;
        return;
    }
    ResolveBriefing();
    // The star field draws the level's first star record.
    if (CGameScreen* screen = GameScreenOf(m_engine))
        if (screen->starField)
            screen->starField->UseStarRecord(starSprite[0]);
    LoadLayers(number, prefix);
    if (m_engine)
    {
        scrollRatio = ScrollRatioFor(m_engine->mainLayerWidth);
        if (m_engine->screen)
            m_engine->screen->SetViewOrigin(kViewOrigin, kViewOrigin);
    }
    StartTransition(1, 1, 16, 0, 0, 7);
}

// The fixed fields, the two star sprite records and the object table; false
// when any of them runs past the data or a player start is out of the ship's
// range. The actors' layer is bounded as every layer byte of the level is,
// the play area's edges to +-kMaxEdge. The model's depth is kept as read: it
// is no layer of the draw queue but the depth of the pass after which the
// model draws, and a byte past 8 (0xFF, -1 as the level's signed byte) is a
// level without a model.
bool CGameLevel::ReadHeader(CByteCursor c)
{
    if (!c.Has(kHeaderBytes))
        return false;
    playLeft = BoundEdge(ReadS32(c));
    playTop = BoundEdge(ReadS32(c));
    playRight = BoundEdge(ReadS32(c));
    playBottom = BoundEdge(ReadS32(c));
    fireTerm = ReadU32(c);
    shadowX = ReadS16(c);
    shadowY = ReadS16(c);
    c.Skip(4);
    startX = ReadS32(c);
    startY = ReadS32(c);
    headerFlags = ReadU16(c);
    headerValue38 = ReadU16(c);
    actorLayer = CDrawQueue::BoundLayer(ReadU8(c));
    hasShadows = ReadU8(c);
    for (u16& p : requiredPercent)
        p = ReadU16(c);
    shadowScale = ReadU32(c);
    modelDepth = ReadU8(c);
    c.Skip(1);
    starPoints = ReadU16(c);
    transitionValue = ReadU16(c);
    bannerTime = ReadU16(c);
    for (u16& id : briefingIds)
        id = ReadU16(c);
    for (CByteCursor& sprite : starSprite)
        sprite = TakeSpriteRecord(c);
    if (c.overrun || !StartFits(startX) || !StartFits(startY))
        return false;
    AlignFrom(&c, m_data);
    return ReadObjectTable(c);
}

// The count may promise no more offsets than the data holds, and every
// record must hold at least the fields its type reads.
bool CGameLevel::ReadObjectTable(CByteCursor c)
{
    const u32 count = ReadU32(c);
    if (c.overrun || count > c.Remaining() / 4)
        return false;
    const u8* table = c.pos;
    for (u32 i = 0; i < count; ++i)
    {
        const u32 offset = ReadU32(c);
        if (offset > m_size || m_size - offset < kLevelRecordHead)
            return false;
        if (m_size - offset < LevelRecordMinSize(LoadU16(m_data + offset)))
            return false;
    }
    m_objectTable = table;
    m_objectCount = count;
    return true;
}

void CGameLevel::ResolveBriefing()
{
    const CLocStrings* strings = m_engine && m_engine->screen ? m_engine->screen->GetStrings() : nullptr;
    for (int i = 0; i < kBriefingTexts; ++i)
        briefing[i] = strings ? strings->GetString(briefingIds[i]) : nullptr;
}

// One layer per record in record order. A record cut short or drawn at a
// depth the draw pass never reaches makes no layer; a layer switched off by
// the detail setting is kept (it draws nothing). The last main layer read
// leaves its width in the engine.
void CGameLevel::LoadLayers(int number, const char* prefix)
{
    if (!m_engine)
        return;
    m_engine->mainLayerWidth = 0;
    CScreen* screen = m_engine->screen;
    if (m_layers && screen)
    {
        m_layers->SetTileSetA(screen->TileSet());
    }
    char name[64];
    const int length = prefix ? StrPrintf(name, sizeof name, "%s.lls%03d.dat", prefix, number) : 0;
    if (!m_layers || length <= 0 || static_cast<size_t>(length) >= sizeof name - 1)
        return;
    m_layerFile = new (m_engine) CPlainRecordFile(m_engine, 0);
    if (!m_layerFile || m_layerFile->Load(name, false) == 0)
        return;
    for (u32 i = 0; i < m_layerFile->Count(); ++i)
    {
        CLayer* layer = new (m_engine) CLayer(m_engine);
        if (!layer)
            continue;
        CByteCursor record = m_layerFile->RecordCursor(i);
        layer->Load(record, true, m_engine->explosionDetail);
        if (record.overrun || layer->GetDepth() > kMaxDrawDepth || m_layers->AppendPtr(layer) < 0)
            delete layer;
    }
}

void CGameLevel::StartTransition(int a, int b, int c, int d, int e, int f)
{
    if (m_engine && m_engine->transition)
        m_engine->transition->Start(a, b, c, d, e, f, 0, 0, 0);
}

void CGameLevel::SpawnObjects(int number)
{
    if (!m_engine)
        return;
    m_engine->modelSelector = 0;
    CGameScreen* screen = GameScreenOf(m_engine);
    SpawnShip(screen);
    if (screen)
    {
        screen->areaCount = 0;
        if (screen->areas)
            for (int i = 0; i < CGameScreen::kMaxAreas; ++i)
                screen->areas[i] = AreaWeightRecord();
    }
    if (!loadFailed)
        for (u32 i = 0; i < m_objectCount; ++i)
            SpawnRecord(screen, i);
    SpawnBanner(screen, number);
    if (m_engine->sound)
        m_engine->sound->MusicControl(1, (number & 1) ? kOddLevelMusic : 0, -1);
    if (screen)
        screen->levelEnd = 0;
    const i32 height = static_cast<i32>(m_engine->bufferHeight ? m_engine->bufferHeight : 336);
    StartTransition(2, 8, height >> 2, transitionValue, 0, 6);
}

// The ship starts at the scene's first head value (signed) plus the level's
// start x; its template is the one the ship option picks.
void CGameLevel::SpawnShip(CGameScreen* screen)
{
    CShipTemplate* shipTemplate = nullptr;
    i32 x = startX;
    if (screen)
    {
        x = static_cast<i32>(static_cast<u32>(static_cast<i16>(screen->sceneValues[0])) +
                             static_cast<u32>(startX));
        if (CLevelSetTable* set = screen->GetLevelSet())
            shipTemplate = screen->GetShipTemplate(set->GetShipTemplate());
    }
    playerShip = new (m_engine) CPlayerShip(m_engine, x, startY, shipTemplate);
    if (!playerShip)
        return;
    if (m_objects)
        m_objects->AddTail(playerShip);
    AddChild(playerShip);
}

// A record whose template id names no template (the "none" ids, past the
// count) is skipped; so is every record without a game-play screen.
void CGameLevel::SpawnRecord(CGameScreen* screen, u32 i)
{
    if (!screen)
        return;
    const u32 offset = LoadU32(m_objectTable + 4 * i);
    const CByteCursor record(m_data + offset, m_data + m_size);
    CByteCursor head = record;
    const u16 type = ReadU16(head);
    const u16 templateId = ReadU16(head);
    const CByteCursor templ = screen->GetObjectTemplate(templateId);
    if (!templ.pos)
        return;
    if (type == kObjectArea)
    {
        FillArea(screen, record, templ);
        return;
    }
    CreateLevelObject(type, m_engine, record, templ);
    // A human counts as placed even when the heap had no room for it.
    if (type == kObjectHuman)
        ++humansPlaced;
}

// An area takes x and y from the record (offsets 8 and 10, signed) and its
// weights and radius from the template (offsets 8, 10, 12); the 17th and
// later areas are ignored. The weights fall off through the reciprocal of
// the radius, whose table reaches 4095: a radius past it read another
// entry (32767 that of -1) and weighed the area negative or wrapped its
// products, so it is held at kMaxAreaRadius. (A radius read negative is no
// area at all, as before.)
void CGameLevel::FillArea(CGameScreen* screen, CByteCursor record, CByteCursor templ)
{
    if (!screen->areas || screen->areaCount >= CGameScreen::kMaxAreas)
        return;
    AreaWeightRecord& area = screen->areas[screen->areaCount++];
    CByteCursor r = record.At(8);
    area.x = ReadS16(r);
    area.y = ReadS16(r);
    CByteCursor t = templ.At(kLevelTemplateHead);
    area.weightA = static_cast<i16>(ReadU16(t));
    area.weightB = static_cast<i16>(ReadU16(t));
    const i16 radius = static_cast<i16>(ReadU16(t));
    area.radius = radius > kMaxAreaRadius ? kMaxAreaRadius : radius;
}

// The banner lives in the front end: the application makes it.
void CGameLevel::SpawnBanner(CGameScreen* screen, int number)
{
    banner = static_cast<CApplication*>(m_engine)->CreateLevelBanner(screen, this, number);
    if (banner && m_objects)
        m_objects->AddTail(banner);
}

u8 CGameLevel::ShadowLayer() const
{
    return LayerBelow(actorLayer);
}

void CGameLevel::ClearEnemies()
{
    if (CGameScreen* screen = GameScreenOf(m_engine))
        screen->DestroyStarField();  // the results take over: no more stars
    if (m_objects)
    {
        CGameObject* obj = m_objects->Head();
        while (obj)
        {
            CGameObject* next = obj->Next();
            if (IsEnemyType(obj->GetType()))
            {
                m_objects->Remove(obj);
                m_objects->DeferDelete(obj);
            }
            obj = next;
        }
    }
    if (m_engine && m_engine->drawQueue)
        m_engine->drawQueue->ClearLayers(kAllDrawLayers);
    if (!m_layers)
        return;
    for (i32 i = m_layers->GetCount() - 1; i >= 0; --i)
    {
        CLayer* layer = m_layers->LayerAt(i);
        if (layer && layer->Z() != 0)
        {
            delete layer;
            m_layers->RemoveAt(i);
        }
    }
}

int CGameLevel::GetRequiredPercent() const
{
    const i32 option = m_engine ? m_engine->GetValue(kGameLengthOption, 0) : 0;
    return option >= 0 && option < 3 ? requiredPercent[option] : 0;
}

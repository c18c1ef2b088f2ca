/*
 * Builds a small engine for the ground-actor tests and lets each test give the game screen its
 * data. Each setter replaces an earlier bonus, boss or trajectory file with a new one loaded from
 * the caller's bytes. Fire rates are written into a 16-byte level-set buffer, which is read back
 * into the level-set table. The world constructor wires a heap, draw queue, camera, one-set sprite
 * bank, screen, level, ship and hud into the application, and the destructor unhooks them.
 */
#include "tests/game/GroundTestWorld.h"

#include "engine/CHeap.h"
#include "engine/CRecordFile.h"
#include "graphics/CDrawQueue.h"
#include "scene/CCamera.h"
#include "scene/CLevelSetTable.h"
#include "scene/CObjectList.h"
#include "tools/writers/GraphicsWriters.h"

CGroundTestScreen::~CGroundTestScreen()
{
    delete m_paths;
}

void CGroundTestScreen::SetBonusFile(const std::vector<u8>& file)
{
    delete m_bonuses;
    m_bonuses = new (m_engine) CPlainRecordFile(m_engine, 0);
    m_bonuses->LoadFromMemory(file.data(), file.size(), false);
}

void CGroundTestScreen::SetBossFile(const std::vector<u8>& file)
{
    delete m_bosses;
    m_bosses = new (m_engine) CPlainRecordFile(m_engine, 0);
    m_bosses->LoadFromMemory(file.data(), file.size(), false);
}

void CGroundTestScreen::SetWeaponFile(const std::vector<u8>& file)
{
    m_weaponRecords.Index(file.data(), file.size());
}

void CGroundTestScreen::SetTrajectoryFile(const std::vector<u8>& file)
{
    delete m_paths;
    m_paths = new (m_engine) CTrajectorySet(m_engine);
    m_paths->LoadFromMemory(file.data(), file.size(), true);
}

void CGroundTestScreen::SetFireRates(i16 term, u16 cap)
{
    // Bytes 12-15 hold two little-endian 16-bit values; a term of -5 becomes 0xFFFB and is stored
    // as 0xFB, 0xFF.
    m_levelSet.assign(16, 0);
    m_levelSet[12] = static_cast<u8>(term);
    m_levelSet[13] = static_cast<u8>(static_cast<u16>(term) >> 8);
    m_levelSet[14] = static_cast<u8>(cap);
    m_levelSet[15] = static_cast<u8>(cap >> 8);
    // The table is re-read only when one exists; otherwise only the buffer changes.
    if (GetLevelSet())
        GetLevelSet()->Read(CByteCursor(m_levelSet.data(), m_levelSet.size()));
}

CTrajectory* CGroundTestScreen::CreateTrajectory(u32 id, i32 x, i32 y)
{
    return m_paths ? m_paths->CreateTrajectory(id, x, y) : nullptr;
}

void CSpyWeapon::FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source)
{
    const CBody* b = source ? source->GetBody() : nullptr;
    // With no source, or a source without a body, the shot notes -1 as its source heading.
    shots.push_back({x, y, dx, dy, b ? b->auxC : -1});
}

CGroundWorld::CGroundWorld()
{
    // Created before any allocation that is placed with &app.
    new CHeap(&app);
    app.drawQueue = new (&app) CDrawQueue(&app);
    app.camera = new (&app) CCamera(&app);
    app.bufferWidth = 304;
    app.bufferHeight = 336;
    SFrameSetDesc set;
    set.width = set.height = 8;
    // Four 8x8 frames, each filled with its index plus one (1 to 4).
    for (u8 k = 0; k < 4; ++k)
        set.frames.push_back(std::vector<u8>(64, static_cast<u8>(k + 1)));
    m_bank = SpriteBankFile({set});
    auto* bank = new (&app) CPlainRecordFile(&app, 0);
    bank->LoadFromMemory(m_bank.data(), m_bank.size(), false);
    app.spriteBanks[0] = bank;
    screen = new (&app) CGroundTestScreen(&app);
    app.screen = screen;
    level = new (&app) CGameLevel(&app, 0);
    ship = new (&app) CPlayerShip(&app, 152, 300, nullptr);
    level->playerShip = ship;
    List()->AddTail(ship);
    app.hud = &hud;
    SetView(0, 0);
}

CGroundWorld::~CGroundWorld()
{
    // The hud is a member of the world, so the application's pointer to it is dropped first.
    app.hud = nullptr;
    delete level;
    app.level = nullptr;
    delete screen;
    app.screen = nullptr;
}

void CGroundWorld::SetView(i32 x, i32 y)
{
    // The camera's origin is its position less half the frame buffer.
    app.camera->SetPosition((x + 152) * 256, (y + 168) * 256);
    // SetView(0, -200) puts the camera at (152 x 256, -32 x 256) in 24.8 units.
    screen->SetViewOrigin(x, y);
}

void CGroundWorld::Frame()
{
    // Emptied each frame so that DrawnOn counts only this frame's draws.
    app.drawQueue->ClearLayers(0x1FF);
    List()->Update();
}

std::vector<CGameObject*> CGroundWorld::OfType(i32 type) const
{
    std::vector<CGameObject*> found;
    for (CGameObject* o = List()->Head(); o; o = o->Next())
        if (o->GetType() == type)
            found.push_back(o);
    return found;
}

int CGroundWorld::DrawnOn(int layer) const
{
    return app.drawQueue->Count(layer);
}

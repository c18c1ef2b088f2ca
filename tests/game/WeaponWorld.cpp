/*
 * Builds one world shared by the weapon tests. The heap comes first, then the draw queue, an
 * in-memory sprite bank, screen, level, explosion pool and a sound manager whose sample order and
 * reserved voices let voices be mapped back to effects. Weapons come from the file Load keeps in
 * weaponFile, so Make needs a successful Load first. Frame, Objects, Shots and Voices read the
 * level's list and the mixer. Teardown runs level, ship, screen, pool, then sound, in that order.
 */
#include "tests/game/WeaponWorld.h"

#include "audio/CSoundManager.h"
#include "engine/CHeap.h"
#include "engine/CRecordFile.h"
#include "graphics/CDrawQueue.h"
#include "scene/CExplosionPool.h"
#include "scene/CObjectList.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/WavWriter.h"

CWeaponWorld::CWeaponWorld()
{
    new CHeap(this);
    drawQueue = new (this) CDrawQueue(this);
    bufferWidth = 304;
    bufferHeight = 336;
    std::vector<SFrameSetDesc> sets;
    for (int k = 0; k < kFrameSets; ++k)
    {
        SFrameSetDesc set;
        set.width = set.height = static_cast<u8>(8 + 2 * k);
        for (u8 f = 0; f < 4; ++f)
            set.frames.push_back(Bytes(set.width * set.height, static_cast<u8>(f + 1)));
        sets.push_back(set);
    }
    // m_bank holds the bank's bytes for the world's life, because the bank file is loaded from
    // that memory.
    m_bank = SpriteBankFile(sets);
    auto* bank = new (this) CPlainRecordFile(this, 0);
    bank->LoadFromMemory(m_bank.data(), m_bank.size(), false);
    spriteBanks[0] = bank;

    inMenu = 0;
    m_screen = new (this) CGameScreen(this);
    m_screen->viewX = m_screen->viewY = 0;
    screen = m_screen;
    m_level = new (this) CGameLevel(this, 0);
    explosionPool = new CExplosionPool(this);
    explosionPool->Init();

    sound = new CSoundManager(this);
    sound->Init(0, 128, 100, &audio);
    sound->EnableEffects(true);
    for (int e = 0; e < CSoundManager::kEffectCount; ++e)
    {
        // Effects are registered in order, so sample slot e is effect e. Voices matches by sample
        // pointer, not by contents.
        Bytes wav = WriteWav8(Bytes(64, 10), 22050);
        sound->RegisterWav(wav.data(), static_cast<u32>(wav.size()));
    }
    sound->Mixer().ReserveVoice(0, true);
    sound->Mixer().ReserveVoice(kGunVoice, true);
    m_screen->play->beamVoice = kGunVoice;
}

CWeaponWorld::~CWeaponWorld()
{
    // The level's list deletes the shots while the screen they count on lives.
    CPlayerShip* ship = m_ship;
    // This is worked out before the level goes, because deleting the level deletes what its list
    // holds; a ship still listed or pending is freed there and must not be deleted again.
    const bool listed = ship && List() && (List()->Contains(ship) || List()->IsPending(ship));
    delete m_level;
    level = nullptr;
    if (!listed)
        delete ship;
    delete m_screen;
    screen = nullptr;
    explosionPool->Clear();
    // The sound's output goes before the back-end member it plays through.
    sound->Shutdown();
    delete sound;
    sound = nullptr;
}

CPlayerShip* CWeaponWorld::Ship(i32 x, i32 y)
{
    if (!m_ship)
    {
        // Later calls return this ship and ignore x and y.
        m_ship = new (this) CPlayerShip(this, x, y, nullptr);
        m_level->playerShip = m_ship;
        List()->AddTail(m_ship);
        // The ship centres the view on itself; these worlds keep it at the
        // level's origin, where the shots' view tests are worked out.
        m_screen->viewX = m_screen->viewY = 0;
    }
    return m_ship;
}

void CWeaponWorld::Frame(int n)
{
    for (int i = 0; i < n; ++i)
    {
        drawQueue->ClearLayers(0x1FF);
        List()->Update();
    }
}

bool CWeaponWorld::Load(const Bytes& file)
{
    // records point into this copy, so it must stay unchanged while weapons made from it are
    // alive.
    weaponFile = file;
    return records.Index(weaponFile.data(), weaponFile.size());
}

WeaponPtr CWeaponWorld::Make(int kind, int level, u8 enemy, CGameObject* owner, u8 layer)
{
    WeaponPtr w(CreateWeapon(owner, layer, this, enemy, kind, records));
    // A failed CreateWeapon returns an empty pointer with no level set.
    if (w)
        w->SetLevel(level);
    return w;
}

std::vector<CGameObject*> CWeaponWorld::Objects(i32 type) const
{
    std::vector<CGameObject*> out;
    for (CGameObject* o = List()->Head(); o; o = o->Next())
        if (type < 0 || o->GetType() == type)
            out.push_back(o);
    return out;
}

std::vector<CShot*> CWeaponWorld::Shots() const
{
    std::vector<CShot*> out;
    for (CGameObject* o : Objects(kObjectShot))
        out.push_back(static_cast<CShot*>(o));
    return out;
}

std::vector<int> CWeaponWorld::Voices() const
{
    std::vector<int> out;
    CMixer& mixer = sound->Mixer();
    for (int v = 0; v < CMixer::kVoices; ++v)
    {
        int effect = -1;
        const CMixerChannel* channel = mixer.GetVoice(v);
        // The last effect whose sample matches wins, and an idle channel leaves -1.
        for (int e = 0; channel && channel->sample && e < CSoundManager::kEffectCount; ++e)
            if (mixer.GetSample(e) == channel->sample)
                effect = e;
        out.push_back(effect);
    }
    return out;
}

std::vector<int> CWeaponWorld::Effects() const
{
    std::vector<int> out;
    const std::vector<int> voices = Voices();
    // The loop starts at 2 to skip the music voice and the gun voice.
    for (size_t v = 2; v < voices.size(); ++v)
        if (voices[v] >= 0)
            out.push_back(voices[v]);
    return out;
}

void CWeaponWorld::Silence()
{
    sound->Mixer().StopAll();
}

Bytes PlainSprite(i16 id)
{
    // The id goes low byte first, so 0x0102 gives 02 01 40 00.
    return {static_cast<u8>(id), static_cast<u8>(static_cast<u16>(id) >> 8), 0x40, 0};
}

std::vector<Bytes> LevelSprites(i16 first)
{
    std::vector<Bytes> out;
    for (i16 l = 0; l < 5; ++l)
        out.push_back(PlainSprite(static_cast<i16>(first + l)));
    return out;
}

// A game world for the shot, burst and weapon-kind tests: an application with
// an arena heap, a draw queue, sprite bank 0, a game-play screen (view origin
// 0, 0), a game level with its object list, a particle pool and a sound
// manager on a null back-end with the game's 17 effects registered in order
// (effect k in sample slot k). Voice 0 is reserved as the music's and voice 1
// as the player's gun voice, so effects play on voices 2 and up.
#pragma once

#include "app/CApplication.h"
#include "game/CGameLevel.h"
#include "game/CGameScreen.h"
#include "game/CPlayerShip.h"
#include "game/CShot.h"
#include "game/CWeapon.h"
#include "headless/CNullAudioBackend.h"

#include <memory>
#include <vector>

using Bytes = std::vector<u8>;

struct SWeaponDeleter
{
    void operator()(CWeapon* w) const { delete w; }
};
using WeaponPtr = std::unique_ptr<CWeapon, SWeaponDeleter>;

class CWeaponWorld : public CApplication
{
public:
    static constexpr int kGunVoice = 1;
    static constexpr int kFrameSets = 5;

    // Frame set k of bank 0: (8 + 2k) x (8 + 2k) pixels in four frames, frame
    // f filled with f + 1; so a sprite record's id tells which level's it is.
    CWeaponWorld();
    ~CWeaponWorld() override;

    CObjectList* List() const { return GetObjectList(); }
    CGameScreen* Screen() const { return m_screen; }
    CGameLevel* Level() const { return m_level; }
    // The player's ship at (x, y) pixels, made on first use and put in the list.
    CPlayerShip* Ship(i32 x = 152, i32 y = 300);
    // Frames as the game runs them: the draw queue emptied, the list's frame.
    void Frame(int n = 1);

    // Indexes a weapon file (kept alive here) into `records`.
    bool Load(const Bytes& weaponFile);
    // A weapon of the loaded file at a level.
    WeaponPtr Make(int kind, int level, u8 enemy = 0, CGameObject* owner = nullptr, u8 layer = 5);

    // The actors on the active list, head first, whose type is `type` (all with -1).
    std::vector<CGameObject*> Objects(i32 type = -1) const;
    std::vector<CShot*> Shots() const;
    // The effects whose samples the voices hold, voice by voice (-1 none).
    std::vector<int> Voices() const;
    // The effects playing on voices 2 and up, in voice order.
    std::vector<int> Effects() const;
    void Silence();

    CNullAudioBackend audio;
    CWeaponRecords records;
    Bytes weaponFile;

private:
    Bytes m_bank;
    CGameScreen* m_screen = nullptr;
    CGameLevel* m_level = nullptr;
    CPlayerShip* m_ship = nullptr;
};

// A sprite record by hand: i16 frame-set id, flags 0x40 (no animation
// table), bank 0.
Bytes PlainSprite(i16 id);
// Five plain sprite records, ids first .. first + 4 (one a level).
std::vector<Bytes> LevelSprites(i16 first = 0);

// The game-play screen: the scene of one played level. On top of the screen
// base it owns the game's template files, the weapon file, the star field,
// the area records the level fills, the list of palettes a lightning flash
// recolours and the kill percentage, and it turns the end of a level into a
// result code for the game application.
//
// Files (little-endian), all record files but the first:
//   "tware_weaps.dat": a u32 not read, then 15 blocks, one per weapon kind in
//     kind order; a block is a u32 size counted from the size field itself,
//     then the weapon record of that kind.
//   "flyingships.dat": one CShipTemplate per record (layout there).
//   "bonusy.dat", "bossy.dat", "stw_templates.dat": records read raw by index.
#pragma once

#include "app/CApplication.h"
#include "engine/CRecordFile.h"
#include "game/CWeapon.h"
#include "game/PlayState.h"
#include "scene/CScreen.h"

class CStarField;

// An area of the level where stars fly: weights A (streaks, lightning) and
// B (sprites) fall off from the centre to the edges of a square of half-size r.
struct AreaWeightRecord
{
    i32 x = 0, y = 0;  // centre, world pixels
    i16 weightA = 0, weightB = 0;
    i16 radius = 0;
};

// A flying ship's template. Record layout, in order: sprite record (ship and
// shadow); u16 death explosion id; u16 score; u32 collision damage (low 16
// bits); u16 flags; u16 base fire rate; u16 fire-rate term; 2 bytes skipped;
// sprite record (exhaust); u32 speed (24.8, the player's x speed); u32 the
// player's y speed (24.8) (both held at kMaxSpeed, Speeds.h); u16 weapon
// kind; u16 weapon power; u16 stars released (low byte kept); u16 hit points;
// u32 x3 exhaust particles (first parameter, interval, second parameter); u32
// x4 turn rate (start, acceleration, maximum, deceleration; each held at
// 0x7FFF, the top of a 16-bit rate); sprite record (exhaust particle).
class CShipTemplate : public CHeapObject
{
public:
    enum Flag : u16
    {
        kExhaustSprite = 0x01,
        kRotates = 0x04,
        kTilts = 0x08,
        kExhaustParticles = 0x10,
    };

    explicit CShipTemplate(CEngine* engine) : m_engine(engine) {}
    virtual ~CShipTemplate() = default;
    // Reads the fields from a record; false when it is short (the record
    // then makes no template).
    bool Read(CByteCursor record);

    CByteCursor sprite, exhaustSprite, particleSprite;  // bounded sprite records
    u16 explosionId = 0;
    u16 score = 0;
    u16 collisionDamage = 0;
    u16 flags = 0;
    u16 fireRate = 0;
    u16 fireRateTerm = 0;
    u32 speed = 0;
    u32 speedY = 0;
    u16 weaponKind = 0;
    u16 weaponPower = 0;
    u8 starCount = 0;
    u16 hitPoints = 0;
    u32 particleA = 0, particleInterval = 0, particleB = 0;
    u32 turnStart = 0, turnAccel = 0, turnMax = 0, turnDecel = 0;

private:
    [[maybe_unused]] CEngine* m_engine;
};

// "flyingships.dat": a CShipTemplate for every record that reads whole.
class CShipTemplateFile : public CRecordFile
{
public:
    explicit CShipTemplateFile(CEngine* engine) : CRecordFile(engine, 0) {}
    ~CShipTemplateFile() override;
    void DestroyElement(void* element) override;
    void* CreateElement(CEngine* engine, CByteCursor record) override;
};

class CGameScreen : public CScreen
{
public:
    static constexpr int kMaxAreas = 16;
    static constexpr u32 kWeaponKinds = CWeaponRecords::kKinds;
    static constexpr u32 kMaxPalettes = 256;  // the main palette and up to 255 of the set
    static constexpr u32 kSetPaletteEntries = 16;
    static constexpr i32 kFullPercent = 97;  // above this a level counts as fully cleared

    // The result codes SetResultCode gives the game application.
    enum ResultCode : u8
    {
        kResultNone = 0,
        kResultLevelDone = 1,
        kResultLevelFailed = 2,
        kResultGameOver = 3,
        kResultNewGame = 4,
        kResultLeave = 5,
    };

    // Makes the star field on the engine heap (none when the heap is full)
    // and the area records.
    explicit CGameScreen(CApplication* engine);
    // Deletes the level first (its shots and flash read the templates and
    // the weapon file), then the template files, the area records, the star
    // field and the weapon file this screen made.
    ~CGameScreen() override;

    // A failed load leaves no templates behind (their palettes are gone).
    bool Load(int number, const char* npsPrefix, const char* nppPrefix) override;
    CByteCursor LoadWeapons(CByteCursor c) override;
    bool LoadTemplates() override;
    void SetResultCode() override;
    void SetLeftThroughPopup() override { leftThroughPopup = 1; }
    bool RequestEnd(int code) override;

    // One lightning flash; ignored while one runs.
    void SpawnLightning();
    // Ends the star field (the results take the level over); the screen's
    // own is freed once, here or at tear-down.
    void DestroyStarField();
    void AddEnemies(i32 weight);
    void AddKills(i32 weight);
    // destroyed * 100 / total in 64 bits; 0 for a total of 0 or less; above
    // 97 counts as 100.
    static i32 KillPercent(i64 destroyed, i64 total);
    // The first rule that holds: in the menu 4, left through the pop-up 5,
    // no lives 3, below the required percentage 2, else 1.
    static u8 ResultFor(bool inMenu, bool leftThroughPopup, bool livesLeft, i32 percent, i32 required);

    // Null or empty for the "none" ids and ids past the count.
    CShipTemplate* GetShipTemplate(u32 id) const;
    CByteCursor GetBonusRecord(u32 id) const;
    CByteCursor GetBossRecord(u32 id) const;
    CByteCursor GetObjectTemplate(u32 id) const;
    // The weapon record of kind 0..14, bounded by its block; empty when absent.
    CByteCursor GetWeaponRecord(u32 kind) const
    {
        return kind < kWeaponKinds ? m_weaponRecords.record[kind] : CByteCursor();
    }
    // The fifteen weapon records, as CreateWeapon takes them.
    const CWeaponRecords& WeaponRecords() const { return m_weaponRecords; }

    u32 PaletteCount() const { return m_paletteCount; }
    u16** PaletteList() { return m_paletteList; }

    CStarField* starField = nullptr;  // the screen frees only the one it made
    u8 areaCount = 0;
    AreaWeightRecord* areas = nullptr;  // kMaxAreas records; frees only its own
    i32 killPercent = 0;
    // 64 bits: a wave registers hit points x ships (up to about 2^30), and a
    // few such waves pass 32 bits.
    i64 destroyedWeight = 0;
    i64 totalWeight = 0;
    u8 flashRunning = 0;
    u8 leftThroughPopup = 0;
    u8 scrollStop = 0;  // set: the view stops climbing (the ship still moves with it)
    i32 laserBeams = 0;
    i32 waveShots = 0;
    u8 resultCode = kResultNone;  // what SetResultCode last gave the engine
    SPlayState ownPlay;           // used until the game hands its own
    SPlayState* play = &ownPlay;  // the game's play state (not owned)

protected:
    void FillPaletteList();
    void FreeTemplates();

    CApplication* m_app;
    u8* m_weaponFile = nullptr;
    u32 m_weaponFileSize = 0;
    CWeaponRecords m_weaponRecords;
    CShipTemplateFile* m_ships = nullptr;
    CPlainRecordFile* m_bonuses = nullptr;
    CPlainRecordFile* m_bosses = nullptr;
    CPlainRecordFile* m_objects = nullptr;
    u16* m_paletteList[kMaxPalettes] = {};
    u32 m_paletteCount = 0;  // wide: 256 entries do not fit a byte

private:
    CStarField* m_ownStars = nullptr;
    AreaWeightRecord* m_ownAreas = nullptr;
};

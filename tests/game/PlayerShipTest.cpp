// The player's ship: steering by keys and pointer within the play area and
// the rise limits, the three fire modes, the special weapon's burst, shield,
// lives and dying, the kill chain's milestones, bonuses, scattering weapons
// and the bonus drop check.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "app/CApplication.h"
#include "engine/CHeap.h"
#include "engine/CRecordFile.h"
#include "game/CBonus.h"
#include "game/CGameLevel.h"
#include "game/CGameScreen.h"
#include "game/CHud.h"
#include "game/CPlayerShip.h"
#include "game/CShot.h"
#include "game/CWeapon.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CSprite.h"
#include "scene/CCamera.h"
#include "scene/CObjectList.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/LevelWriter.h"
#include "tools/writers/WeaponWriter.h"

namespace
{
constexpr int kKeyFire = 10;
constexpr int kKeySpecial = 11;
constexpr int kKeyLeft = 14;
constexpr int kKeyRight = 15;
constexpr int kKeyUp = 16;
constexpr int kKeyDown = 17;
constexpr int kKeyPointer = 21;

struct SMessage
{
    std::string text;
    i32 points;
    int titleFont;
    int pointsFont;
};

class CFakeHud : public CHud
{
public:
    void ScorePopup(i32, i32, i32, int) override {}
    void TextPopup(i32, i32, const char*, int) override {}
    void ShowMessage(const char* text, i32 points, int titleFont, int pointsFont) override
    {
        messages.push_back({text ? text : "", points, titleFont, pointsFont});
    }
    int LivesFrameCount() const override { return livesFrames; }

    std::vector<SMessage> messages;
    int livesFrames = 6;  // at most 5 lives
};

class CTestScreen : public CGameScreen
{
public:
    explicit CTestScreen(CApplication* engine) : CGameScreen(engine)
    {
        // Kind 0 is never dropped (chance 0), kind 1 always (1024).
        std::vector<SWeaponDesc> kinds(CWeaponRecords::kKinds);
        kinds[0].chance = {0, 0, 0, 0};
        kinds[1].chance = {1024, 1024, 1024, 1024};
        kinds[0].speed = {0x300, 0x400, 0x500, 0x600, 0x700};
        UseWeapons(kinds);
    }
    void UseWeapons(const std::vector<SWeaponDesc>& kinds)
    {
        m_file = WeaponFile(kinds);
        m_weaponRecords.Index(m_file.data(), m_file.size());
    }

private:
    std::vector<u8> m_file;
};

class CShipEngine : public CApplication
{
public:
    CShipEngine()
    {
        new CHeap(this);
        camera = new (this) CCamera(this);
        screen = gameScreen = new (this) CTestScreen(this);
        gameLevel = new (this) CGameLevel(this, 0);
        hud = &fakeHud;
        SeedRandom(12345, 678);
    }
    ~CShipEngine() override
    {
        delete gameLevel;
        level = nullptr;
        delete gameScreen;
        screen = nullptr;
        delete shipTemplate;
        hud = nullptr;
    }
    i32 GetValue(i32 id, i32 index) override
    {
        return id == 104 ? fireMode : CApplication::GetValue(id, index);
    }

    // A template with x speed 3 px, y speed 1000/256 px and a shield of 10.
    CShipTemplate* Template()
    {
        if (!shipTemplate)
        {
            shipTemplate = new (this) CShipTemplate(this);
            shipTemplate->speed = 768;
            shipTemplate->speedY = 1000;
            shipTemplate->hitPoints = 10;
            shipTemplate->explosionId = 0xFFFF;
        }
        return shipTemplate;
    }
    // A ship on the level's object list (deleted with the level).
    CPlayerShip* Ship(i32 x, i32 y, bool withTemplate = true)
    {
        auto* ship = new (this) CPlayerShip(this, x, y, withTemplate ? Template() : nullptr);
        gameLevel->GetObjectList()->AddTail(ship);
        return ship;
    }
    // A draw queue and sprite bank 0 whose frame set 0 has `frames` frames of
    // 8 x 8 pixels, frame k filled with k + 1; the ship template's sprite is
    // that frame set.
    void AddGraphics(u8 frames)
    {
        drawQueue = new (this) CDrawQueue(this);
        bufferWidth = 304;
        bufferHeight = 336;
        SFrameSetDesc set;
        set.width = set.height = 8;
        for (u8 k = 0; k < frames; ++k)
            set.frames.push_back(std::vector<u8>(64, static_cast<u8>(k + 1)));
        bankBytes = SpriteBankFile({set});
        auto* bank = new (this) CPlainRecordFile(this, 0);
        bank->LoadFromMemory(bankBytes.data(), bankBytes.size(), false);
        spriteBanks[0] = bank;
        shipRecord = SpriteRecordBytes(0, 0x40, 0);  // no animation table
        Template()->sprite = CByteCursor(shipRecord.data(), shipRecord.size());
    }
    // The level loads the file on a heap copy, as a screen hands it over.
    void LoadLevel(const std::vector<u8>& file)
    {
        auto* data = static_cast<u8*>(heap->Alloc(static_cast<u32>(file.size())));
        ASSERT_NE(data, nullptr);
        std::memcpy(data, file.data(), file.size());
        gameLevel->Load(data, static_cast<u32>(file.size()), 0, nullptr);
        ASSERT_EQ(gameLevel->loadFailed, 0);
    }
    // One frame of Update with exactly these keys held.
    void Frame(CPlayerShip* ship, std::initializer_list<int> keys)
    {
        for (u8& down : keyMap.isDown)
            down = 0;
        for (const int k : keys)
            keyMap.isDown[k] = 1;
        ship->Update();
        keyMap.EndFrame();
    }

    std::vector<u8> bankBytes, shipRecord;
    CTestScreen* gameScreen = nullptr;
    CGameLevel* gameLevel = nullptr;
    CShipTemplate* shipTemplate = nullptr;
    CFakeHud fakeHud;
    i32 fireMode = 0;
};

// A weapon that counts its shots and may always fire.
class CCountingWeapon : public CWeapon
{
public:
    void FireFrom(CGameObject*) override { ++fired; }
    int fired = 0;
};

// Puts a counting weapon in the slot; the ship frees only the weapon it made.
CCountingWeapon* SwapInCounter(CCountingWeapon* counter, CPlayerShip* ship, int kind)
{
    ship->weapons[kind] = counter;
    return counter;
}

class CActor : public CGameObject
{
public:
    CActor(CEngine* engine, i32 type) : CGameObject(engine), m_type(type) {}
    i32 GetType() const override { return m_type; }

private:
    i32 m_type;
};

void Collide(CPlayerShip* ship, CGameObject* other)
{
    CHitBox box;
    box.owner = other;
    ship->OnCollide(&box);
}

int LevelOf(const CPlayerShip* ship, int kind)
{
    return ship->weapons[kind] ? ship->weapons[kind]->GetLevel() : -99;
}
}  // namespace

TEST(PlayerShip, StartsWithItsWeaponsInPlace)
{
    CShipEngine e;
    CPlayerShip ship(&e, 100, 200, nullptr);
    EXPECT_EQ(ship.shield, 0);
    EXPECT_EQ(ship.lives, 3);
    EXPECT_EQ(ship.mainWeapon, 0);
    EXPECT_EQ(ship.body.x, 25600);
    EXPECT_EQ(ship.body.y, 51200);
    EXPECT_EQ(ship.GetScrollY(), 120 * 256);
    EXPECT_EQ(e.camera->GetX(), 25600);
    EXPECT_EQ(e.camera->GetY(), 30720);
    EXPECT_EQ(e.gameScreen->viewX, 100);
    EXPECT_EQ(e.gameScreen->viewY, 120);
    const int expected[CPlayerShip::kWeaponKinds] = {0, -1, -1,  -1,  -99, -99, -99, -99,
                                                     0, 0,  -99, -99, -99, -99, -99};
    for (int k = 0; k < CPlayerShip::kWeaponKinds; ++k)
        EXPECT_EQ(LevelOf(&ship, k), expected[k]) << "kind " << k;
    i32 dx = 1, dy = 1;
    ship.GetShotVelocity(&dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, -0x300);
    EXPECT_EQ(CPlayerShip(&e, 0, 0, e.Template()).shield, 10);
}

TEST(PlayerShip, KeysMoveWithinThePlayAreaAndTheRiseLimits)
{
    struct Case
    {
        int key;
        int frames;
        i32 startX;
        i32 x;     // 24.8 after the frames
        i32 rise;  // after the frames
        i32 dy;    // body y moved, the scroll's 160 a frame included
    };
    // Play area x 16..200 px; 3 px a frame sideways; up 1000, down 1160 a
    // frame until the rise passes 228 px or -70 px.
    const Case cases[] = {
        {kKeyRight, 10, 100, 25600 + 7680, 0, -1600},
        {kKeyLeft, 10, 20, 4096, 0, -1600},
        {kKeyRight, 100, 190, 51199, 0, -16000},
        {kKeyUp, 100, 100, 25600, 59000, -59000 - 16000},
        {kKeyDown, 100, 100, 25600, -18560, 18560 - 16000},
    };
    for (const Case& c : cases)
    {
        CShipEngine e;
        e.gameLevel->playLeft = 16 * 256;
        e.gameLevel->playRight = 200 * 256;
        CPlayerShip* ship = e.Ship(c.startX, 300);
        for (int i = 0; i < c.frames; ++i)
            e.Frame(ship, {c.key});
        EXPECT_EQ(ship->body.x, c.x) << "key " << c.key;
        EXPECT_EQ(ship->GetRise(), c.rise) << "key " << c.key;
        EXPECT_EQ(ship->body.y - 300 * 256, c.dy) << "key " << c.key;
        EXPECT_EQ(ship->GetScrollY(), 220 * 256 - 160 * c.frames);
    }
}

TEST(PlayerShip, FarPointerOffsetsStillGiveTheirDirection)
{
    struct Case
    {
        i32 dx, dy, step;
    };
    const Case cases[] = {
        {300, 0, 0},    {-300, 0, 128}, {0, 300, 64},       {0, -300, 192},
        {300, 300, 31}, {300, 10, 1},   {5000, -5000, 224}, {-4000, 1, 128},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPlayerShip::SteerStep(c.dx, c.dy), c.step) << c.dx << ", " << c.dy;

    // Through the frame: a pointer 190 px to the right pulls the ship the
    // pointer speed (768 + 1000) / 2 = 884 to the right.
    CShipEngine e;
    CPlayerShip* ship = e.Ship(100, 300);
    e.gameScreen->SetViewOrigin(0, 0);
    e.keyMap.pointerX = 290;
    e.keyMap.pointerY = 300;
    ship->OnDown(kKeyPointer, 290, 300, 0);
    EXPECT_TRUE(ship->IsSteering());
    e.Frame(ship, {kKeyPointer});
    EXPECT_EQ(ship->body.x, 25600 + 884);
    EXPECT_EQ(ship->GetSteer(), 1);
    ship->OnUp(kKeyPointer, 0, 0, 0);
    EXPECT_FALSE(ship->IsSteering());
}

TEST(PlayerShip, FireModesDecideWhenTheFireKeyShoots)
{
    struct Case
    {
        i32 mode;
        std::vector<int> key;    // fire key held per frame
        std::vector<int> fires;  // main weapon fired per frame
    };
    const Case cases[] = {
        {0, {0, 1, 1, 0}, {0, 1, 1, 0}},
        {1, {0, 1, 1, 0}, {1, 0, 0, 1}},
        // Each press flips automatic fire; with it off the held key fires.
        {2, {1, 0, 0, 1, 1, 0}, {0, 1, 1, 1, 1, 0}},
    };
    for (const Case& c : cases)
    {
        CCountingWeapon counters[3];
        CShipEngine e;
        e.fireMode = c.mode;
        CPlayerShip* ship = e.Ship(100, 300);
        CCountingWeapon* gun = SwapInCounter(&counters[0], ship, 0);
        CCountingWeapon* missiles = SwapInCounter(&counters[1], ship, CPlayerShip::kMissileKind);
        for (size_t f = 0; f < c.key.size(); ++f)
        {
            const int before = gun->fired;
            if (c.key[f])
                e.Frame(ship, {kKeyFire});
            else
                e.Frame(ship, {});
            EXPECT_EQ(gun->fired - before, c.fires[f]) << "mode " << c.mode << " frame " << f;
        }
        EXPECT_EQ(missiles->fired, gun->fired);
    }
}

TEST(PlayerShip, SpecialKeyFiresABurstWithinTheCharge)
{
    struct Case
    {
        i32 charge;
        int heldFrames;
        int fired;
    };
    // A press gives eight frames of fire; held, the burst restarts on the
    // frame after its last: ten held frames fire on frames 0-15 (the second
    // burst starts at frame 8).
    const Case cases[] = {{3, 1, 3}, {20, 1, 8}, {30, 10, 16}, {0, 10, 0}};
    for (const Case& c : cases)
    {
        CCountingWeapon counters[3];
        CShipEngine e;
        CPlayerShip* ship = e.Ship(100, 300);
        CCountingWeapon* special = SwapInCounter(&counters[2], ship, CPlayerShip::kSpecialKind);
        ship->specialCharge = c.charge;
        for (int f = 0; f < 20; ++f)
        {
            if (f < c.heldFrames)
                e.Frame(ship, {kKeySpecial});
            else
                e.Frame(ship, {});
        }
        EXPECT_EQ(special->fired, c.fired) << "charge " << c.charge;
        EXPECT_EQ(ship->specialCharge, c.charge - c.fired);
    }
}

// Held, the special key fires on every frame: the burst's count runs 7..0
// and starts again at 7; released, the last burst runs out.
TEST(PlayerShip, HeldSpecialKeyFiresOnEveryFrame)
{
    CCountingWeapon counters[3];
    CShipEngine e;
    CPlayerShip* ship = e.Ship(100, 300);
    CCountingWeapon* special = SwapInCounter(&counters[2], ship, CPlayerShip::kSpecialKind);
    ship->specialCharge = 63;
    const u8 bursts[20] = {7, 6, 5, 4, 3, 2, 1, 0, 7, 6, 5, 4, 3, 2, 1, 0, 7, 6, 5, 4};
    for (int f = 0; f < 20; ++f)
    {
        e.Frame(ship, {kKeySpecial});
        EXPECT_EQ(special->fired, f + 1) << "frame " << f;
        EXPECT_EQ(ship->GetBurst(), bursts[f]) << "frame " << f;
    }
    for (int f = 0; f < 6; ++f)
        e.Frame(ship, {});
    EXPECT_EQ(special->fired, 24);
    EXPECT_EQ(ship->GetBurst(), 0);
    e.Frame(ship, {});
    EXPECT_EQ(special->fired, 24);
    EXPECT_EQ(ship->specialCharge, 63 - 24);
}

// The steer direction is the last movement's: frames that do not move (the
// ship dying, a pointer held below the frame) keep it, so the tilt goes on
// leaning that way; a key-less frame, a pointer within a step and a screen
// transition set it to 0.
TEST(PlayerShip, SteerDirectionLastsThroughFramesThatDoNotMove)
{
    CShipEngine e;
    e.AddGraphics(5);  // tilts -2..2
    CPlayerShip* ship = e.Ship(100, 300);
    e.Frame(ship, {kKeyRight});
    ASSERT_EQ(ship->GetSteer(), 1);
    ship->dyingCounter = 1;
    for (int f = 0; f < 10; ++f)
    {
        e.Frame(ship, {kKeyLeft});
        ship->Draw();
    }
    EXPECT_EQ(ship->GetSteer(), 1);
    EXPECT_EQ(ship->GetTilt(), 2);  // steps at the 5th and 10th draw
    EXPECT_EQ(ship->body.x, 25600 + 768);
    ship->dyingCounter = 0;
    e.Frame(ship, {});
    EXPECT_EQ(ship->GetSteer(), 0);

    // A press below the frame steers nowhere and keeps the direction.
    e.gameScreen->SetViewOrigin(0, 0);
    e.Frame(ship, {kKeyLeft});
    ASSERT_EQ(ship->GetSteer(), -1);
    e.keyMap.pointerX = 290;
    e.keyMap.pointerY = 300;
    ship->OnDown(kKeyPointer, 290, 400, 0);
    const i32 x = ship->body.x;
    e.Frame(ship, {kKeyPointer});
    EXPECT_EQ(ship->GetSteer(), -1);
    EXPECT_EQ(ship->body.x, x);
    ship->OnUp(kKeyPointer, 0, 0, 0);

    // A pointer closer than one step: no step, direction 0. The pointer
    // speed is 884, so a step needs 884 * 884 >> 16 = 11 (3.3 px squared).
    e.Frame(ship, {kKeyRight});
    ASSERT_EQ(ship->GetSteer(), 1);
    e.keyMap.pointerX = static_cast<u16>((ship->body.x >> 8) + 3);
    e.keyMap.pointerY = static_cast<u16>(ship->body.y >> 8);
    ship->OnDown(kKeyPointer, e.keyMap.pointerX, e.keyMap.pointerY, 0);
    const i32 before = ship->body.x;
    e.Frame(ship, {kKeyPointer});
    EXPECT_EQ(ship->GetSteer(), 0);
    EXPECT_EQ(ship->body.x, before);
}

TEST(PlayerShip, ShieldBelowZeroCostsALife)
{
    struct Case
    {
        i32 shield;
        i8 lives;
        i32 blink;
        u8 invulnerable;
        i8 livesAfter;
        i32 shieldAfter;
        i32 dying;
        i32 endCode;
    };
    // A structure rams for 1.
    const Case cases[] = {
        {0, 3, 0, 0, 2, 10, 1, 0}, {1, 3, 0, 0, 3, 0, 0, 0}, {0, 1, 0, 0, 0, 10, 1, 256},
        {0, 3, 45, 0, 3, 0, 0, 0}, {0, 3, 0, 1, 3, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        CShipEngine e;
        CPlayerShip* ship = e.Ship(100, 300);
        ship->shield = c.shield;
        ship->lives = c.lives;
        ship->blinkCounter = c.blink;
        e.gameScreen->play->invulnerable = c.invulnerable;
        CActor structure(&e, kObjectGroundStructure);
        Collide(ship, &structure);
        EXPECT_EQ(ship->lives, c.livesAfter) << "shield " << c.shield;
        EXPECT_EQ(ship->shield, c.shieldAfter) << "shield " << c.shield;
        EXPECT_EQ(ship->dyingCounter, c.dying);
        EXPECT_EQ(ship->DropGuaranteed(), c.dying != 0);
        EXPECT_EQ(e.gameScreen->endCode, c.endCode);
    }
}

// An enemy shot takes its damage off the shield; below 0 costs a life.
TEST(PlayerShip, EnemyShotTakesItsDamage)
{
    const struct
    {
        i32 shield;
        u16 damage;
        i32 shieldAfter;
        i8 livesAfter;
    } cases[] = {{5, 3, 2, 3}, {3, 3, 0, 3}, {2, 3, 10, 2}};
    for (const auto& c : cases)
    {
        CShipEngine e;
        CPlayerShip* ship = e.Ship(100, 300);
        ship->shield = c.shield;
        auto* shot = new (&e) CShot(1, &e, 1, 100 * 256, 300 * 256, 0, 0, CByteCursor(), 0xFFFF);
        ASSERT_NE(shot, nullptr);
        shot->damage = c.damage;
        Collide(ship, shot);
        EXPECT_EQ(ship->shield, c.shieldAfter) << c.shield;
        EXPECT_EQ(ship->lives, c.livesAfter) << c.shield;
    }
}

TEST(PlayerShip, TouchesCountStarsAndHumansButNotWhileDying)
{
    CShipEngine e;
    CPlayerShip* ship = e.Ship(100, 300);
    CActor star(&e, kObjectStar);
    CActor human(&e, kObjectHuman);
    Collide(ship, &star);
    Collide(ship, &star);
    Collide(ship, &human);
    EXPECT_EQ(ship->stars, 2);
    EXPECT_EQ(ship->humans, 1);
    ship->dyingCounter = 5;
    Collide(ship, &star);
    EXPECT_EQ(ship->stars, 2);
}

TEST(PlayerShip, DyingExplodesAtTwoAndRespawnsBlinkingAtForty)
{
    CShipEngine e;
    CPlayerShip* ship = e.Ship(100, 300);
    CObjectList* objects = e.gameLevel->GetObjectList();
    ship->shield = 0;
    CActor structure(&e, kObjectGroundStructure);
    Collide(ship, &structure);
    ASSERT_EQ(ship->dyingCounter, 1);
    ship->Draw();
    EXPECT_EQ(ship->dyingCounter, 2);
    ASSERT_NE(objects->Tail(), ship);
    EXPECT_EQ(objects->Tail()->GetType(), kObjectExplosionEmitter);
    for (int i = 2; i < 39; ++i)
        ship->Draw();
    EXPECT_EQ(ship->dyingCounter, 39);
    ship->Draw();
    EXPECT_EQ(ship->dyingCounter, 0);
    EXPECT_EQ(ship->blinkCounter, 45);

    // Blinking: no damage.
    Collide(ship, &structure);
    EXPECT_EQ(ship->lives, 2);
    EXPECT_EQ(ship->shield, 10);
    for (int i = 0; i < 45; ++i)
        ship->Draw();
    EXPECT_EQ(ship->blinkCounter, 0);

    // With no lives left the counter runs on.
    ship->lives = 1;
    ship->shield = 0;
    Collide(ship, &structure);
    for (int i = 0; i < 60; ++i)
        ship->Draw();
    EXPECT_EQ(ship->dyingCounter, 61);
    EXPECT_EQ(ship->lives, 0);
}

TEST(PlayerShip, KillChainMilestonesPayTheirPoints)
{
    struct Case
    {
        u16 chain;
        int kills;
        u16 chainAfter;
        i32 score;
        std::vector<i32> messages;  // the points of each message shown
    };
    const Case cases[] = {
        {5, 1, 7, 100, {100}}, {0, 14, 15, 600, {100, 500}},   {149, 0, 150, 20000, {20000}},
        {0, 4, 5, 0, {}},      {29, 0, 30, 1000, {1000}},      {69, 30, 100, 15000, {5000, 10000}},
        {5, -3, 5, 0, {}},     {65530, INT_MAX, 65535, 0, {}},
    };
    for (const Case& c : cases)
    {
        CShipEngine e;
        CPlayerShip* ship = e.Ship(100, 300);
        ship->killChain = c.chain;
        ship->AddKills(c.kills);
        EXPECT_EQ(ship->killChain, c.chainAfter);
        EXPECT_EQ(ship->score, c.score);
        EXPECT_EQ(ship->chainPoints, c.score);
        ASSERT_EQ(e.fakeHud.messages.size(), c.messages.size()) << "chain " << c.chain;
        for (size_t i = 0; i < c.messages.size(); ++i)
        {
            EXPECT_EQ(e.fakeHud.messages[i].points, c.messages[i]);
            EXPECT_EQ(e.fakeHud.messages[i].titleFont, 1);
            EXPECT_EQ(e.fakeHud.messages[i].pointsFont, 0);
        }
    }
}

TEST(PlayerShip, ScoreStaysWithinZeroAndTheLargestValue)
{
    struct Case
    {
        i32 score, points, after;
    };
    const Case cases[] = {
        {5, 5, 10}, {10, -20, 0}, {INT_MAX - 5, 10, INT_MAX}, {0, INT_MIN, 0}, {INT_MAX, INT_MAX, INT_MAX},
    };
    CShipEngine e;
    CPlayerShip ship(&e, 0, 0, nullptr);
    for (const Case& c : cases)
    {
        ship.score = c.score;
        ship.AddScore(c.points);
        EXPECT_EQ(ship.score, c.after) << c.score << " + " << c.points;
    }
}

TEST(PlayerShip, BonusesRaiseWeaponsShieldAndLives)
{
    struct Case
    {
        i8 main;
        u32 flags;
        u16 kind;
        i8 mainAfter;
        int levelAfter;  // of weapon `kind` (-99: none)
        i32 charge;
        bool remembered;  // the record id is kept for the kind
    };
    const Case cases[] = {
        {1, CBonus::kWeapon, 0, 1, 1, 0, true},    {0, CBonus::kWeapon, 1, 1, 0, 0, true},
        {0, CBonus::kWeapon, 9, 0, 1, 63, true},   {0, CBonus::kWeapon, 3, 0, 0, 0, true},
        {0, CBonus::kWeapon, 0, 0, 1, 0, true},    {8, CBonus::kWeapon, 2, 2, 0, 0, true},
        {0, CBonus::kWeapon, 4, 0, -99, 0, false}, {0, CBonus::kWeapon, 15, 0, -99, 0, false},
        {0, CBonus::kShield, 1, 0, -1, 0, false},
    };
    for (const Case& c : cases)
    {
        CShipEngine e;
        CPlayerShip* ship = e.Ship(100, 300);
        ship->mainWeapon = c.main;
        CBonus bonus(&e);
        bonus.flags = c.flags;
        bonus.kind = c.kind;
        bonus.recordId = 77;
        ship->TakeBonus(&bonus);
        EXPECT_EQ(ship->mainWeapon, c.mainAfter) << "kind " << c.kind;
        if (c.kind < CPlayerShip::kWeaponKinds)
        {
            EXPECT_EQ(LevelOf(ship, c.kind), c.levelAfter) << "kind " << c.kind;
            EXPECT_EQ(ship->bonusIds[c.kind], c.remembered ? 77u : 0u) << "kind " << c.kind;
        }
        EXPECT_EQ(ship->specialCharge, c.charge);
    }

    // Shield up to the template's 10, lives up to the display's 5.
    CShipEngine e;
    CPlayerShip* ship = e.Ship(100, 300);
    CBonus bonus(&e);
    bonus.flags = CBonus::kShield | CBonus::kLives;
    bonus.shieldAmount = 5;
    bonus.lives = 3;
    ship->shield = 3;
    ship->TakeBonus(&bonus);
    EXPECT_EQ(ship->shield, 8);
    EXPECT_EQ(ship->lives, 5);
    ship->TakeBonus(&bonus);
    EXPECT_EQ(ship->shield, 10);
    EXPECT_EQ(ship->lives, 5);
}

// The cap is the display's frame count less one, unsigned: displays of 129
// frames and more hold 128 lives and more, never a negative count.
TEST(PlayerShip, LivesBonusCapPastTheSignedByte)
{
    const struct
    {
        int frames;
        u16 bonusLives;
        int livesAfter;
    } rows[] = {{6, 1, 4}, {129, 1000, 128}, {200, 250, 199}, {200, 100, 103}, {256, 65535, 255}};
    for (const auto& r : rows)
    {
        CShipEngine e;
        e.fakeHud.livesFrames = r.frames;
        CPlayerShip* ship = e.Ship(100, 300);
        CBonus bonus(&e);
        bonus.flags = CBonus::kLives;
        bonus.lives = r.bonusLives;
        ship->TakeBonus(&bonus);
        EXPECT_EQ(ship->lives, r.livesAfter) << r.frames << " frames";
    }
}

// A lives bonus raises the lives up to the display's cap and never lowers
// them: a player holding more lives than the display shows keeps them.
TEST(PlayerShip, LivesBonusNeverTakesLivesAway)
{
    const struct
    {
        int frames;
        int livesBefore;
        u16 bonusLives;
        int livesAfter;
    } rows[] = {
        {0, 3, 1, 3}, {1, 3, 1, 3}, {3, 3, 1, 3}, {3, 5, 2, 5},
        {3, 1, 1, 2}, {3, 1, 5, 2}, {3, 2, 0, 2}, {0, 0, 1, 0},
    };
    for (const auto& r : rows)
    {
        CShipEngine e;
        e.fakeHud.livesFrames = r.frames;
        CPlayerShip* ship = e.Ship(100, 300);
        ship->lives = static_cast<u8>(r.livesBefore);
        CBonus bonus(&e);
        bonus.flags = CBonus::kLives;
        bonus.lives = r.bonusLives;
        ship->TakeBonus(&bonus);
        EXPECT_EQ(ship->lives, r.livesAfter)
            << r.frames << " frames, " << r.livesBefore << " + " << r.bonusLives;
    }
}

TEST(PlayerShip, LostLifeScattersTheMainWeapons)
{
    struct Case
    {
        i8 main;
        int before[3];
        int after[3];
    };
    const Case cases[] = {
        {0, {2, 3, 1}, {0, 0, 0}},
        {1, {2, 3, 1}, {2, 0, 0}},
        {8, {4, -1, 2}, {4, -1, 0}},
    };
    for (const Case& c : cases)
    {
        CShipEngine e;
        CPlayerShip* ship = e.Ship(100, 300);
        ship->mainWeapon = c.main;
        ship->specialCharge = 40;
        for (int k = 0; k < 3; ++k)
            ship->weapons[k]->SetLevel(c.before[k]);
        ship->ScatterWeapons();
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(LevelOf(ship, k), c.after[k]) << "main " << int(c.main) << " kind " << k;
        EXPECT_EQ(ship->specialCharge, 0);
        EXPECT_EQ(ship->mustDrop, 0);
    }
}

TEST(PlayerShip, BonusDropsFollowTheChanceAndTheGuarantee)
{
    CShipEngine e;
    CPlayerShip* ship = e.Ship(100, 300);

    // Must drop: yes without a draw.
    ship->mustDrop = 1;
    RandomStream before = e.randomA;
    EXPECT_TRUE(ship->BonusAllowed(CBonus::kWeapon, 0));
    EXPECT_EQ(e.randomA.Next(), before.Next());
    ship->mustDrop = 0;

    // Not a weapon: one draw in four (below 256 of 1024).
    for (int i = 0; i < 8; ++i)
    {
        RandomStream copy = e.randomA;
        const bool expected = (copy.Next() & 0x3FF) < 256;
        EXPECT_EQ(ship->BonusAllowed(CBonus::kShield, 0), expected);
    }

    struct Case
    {
        int kind;
        u8 pickups;
        bool guarantee;
        bool allowed;
    };
    const Case cases[] = {
        {0, 0, false, false}, {1, 0, false, true}, {0, 0, true, true},   {4, 0, true, false},
        {20, 0, true, false}, {1, 1, true, false}, {-1, 0, true, false},
    };
    for (const Case& c : cases)
    {
        if (c.guarantee)
        {
            // Losing a life sets the guarantee.
            ship->shield = 0;
            ship->dyingCounter = 0;
            ship->blinkCounter = 0;
            CActor structure(&e, kObjectGroundStructure);
            Collide(ship, &structure);
            ASSERT_TRUE(ship->DropGuaranteed());
        }
        ship->pickupsAlive = c.pickups;
        EXPECT_EQ(ship->BonusAllowed(CBonus::kWeapon, c.kind), c.allowed) << "kind " << c.kind;
        EXPECT_EQ(ship->DropGuaranteed(), c.guarantee && !c.allowed) << "kind " << c.kind;
        ship->lives = 3;
    }
}

TEST(PlayerShip, PassingTheTopEndsALevelThatEndsThere)
{
    CCountingWeapon counters[3];
    CShipEngine e;
    e.gameLevel->headerFlags = CGameLevel::kEndsAtTop;
    CPlayerShip* ship = e.Ship(100, 0);
    CCountingWeapon* gun = SwapInCounter(&counters[0], ship, 0);
    e.Frame(ship, {kKeyFire, kKeyRight});
    EXPECT_EQ(e.gameScreen->endCode, 256);
    // The ship then climbs 2 px a frame faster than the view, neither
    // steering nor firing.
    EXPECT_EQ(ship->body.y, -160 - 512);
    EXPECT_EQ(ship->GetRise(), 512);
    const i32 x = ship->body.x;
    const int fired = gun->fired;
    e.Frame(ship, {kKeyFire, kKeyRight});
    EXPECT_EQ(ship->body.x, x);
    EXPECT_EQ(gun->fired, fired);
    EXPECT_EQ(ship->GetSteer(), 0);
}

TEST(PlayerShip, TiltFollowsTheSteeringOnceEveryFiveFrames)
{
    CShipEngine e;
    e.AddGraphics(5);  // tilts -2..2 around frame 2
    e.gameLevel->actorLayer = 3;
    CPlayerShip* ship = e.Ship(100, 300);
    struct Step
    {
        int key;  // -1 none
        int frames;
        i8 tilt;
    };
    const Step steps[] = {
        {kKeyRight, 4, 0}, {kKeyRight, 1, 1}, {kKeyRight, 5, 2}, {kKeyRight, 5, 2},
        {-1, 5, 1},        {-1, 5, 0},        {-1, 5, 0},        {kKeyLeft, 10, -2},
    };
    for (const Step& s : steps)
    {
        for (int f = 0; f < s.frames; ++f)
        {
            if (s.key < 0)
                e.Frame(ship, {});
            else
                e.Frame(ship, {s.key});
            e.drawQueue->ClearLayers(0x1FF);
            ship->Draw();
        }
        EXPECT_EQ(ship->GetTilt(), s.tilt) << "after key " << s.key;
        ASSERT_EQ(e.drawQueue->Count(3), 1);
        const auto* sprite = static_cast<const CSprite*>(e.drawQueue->Entries(3)[0].image);
        EXPECT_EQ(sprite->pixels[0] - 1, 2 + s.tilt);
    }
}

TEST(PlayerShip, ShadowGoesOneLayerBelowAndNeverPastTheFirst)
{
    struct Case
    {
        u8 actorLayer;
        int shadowLayer;
    };
    const Case cases[] = {{3, 2}, {1, 0}, {0, 0}};
    for (const Case& c : cases)
    {
        CShipEngine e;
        e.AddGraphics(3);
        e.gameLevel->actorLayer = c.actorLayer;
        e.gameLevel->hasShadows = 1;
        e.gameLevel->shadowScale = 200;
        CPlayerShip* ship = e.Ship(100, 300);
        ship->Draw();
        int shadows = 0;
        int ships = 0;
        for (int layer = 0; layer < CDrawQueue::kLayerCount; ++layer)
        {
            for (int i = 0; i < e.drawQueue->Count(layer); ++i)
            {
                const DrawQueueEntry& entry = e.drawQueue->Entries(layer)[i];
                if ((entry.flags & 0x7F) == 1)
                {
                    ++shadows;
                    EXPECT_EQ(layer, c.shadowLayer);
                    EXPECT_EQ(entry.scale, 200);
                }
                else
                {
                    ++ships;
                    EXPECT_EQ(layer, c.actorLayer);
                    EXPECT_EQ(entry.scale, 256);
                }
            }
        }
        EXPECT_EQ(shadows, 1) << "layer " << int(c.actorLayer);
        EXPECT_EQ(ships, 1) << "layer " << int(c.actorLayer);
    }
    EXPECT_EQ(CPlayerShip::ShadowLayer(0), 0);
    EXPECT_EQ(CPlayerShip::ShadowLayer(255), 254);
}

// A level whose actors' layer byte lies past the draw queue's top layer 8
// puts the ship and its shots on layer 7: the ship is queued there, its
// shots fly on instead of ending, counted as lost, at their first draw, and
// the ship's picture stays queued while a pop-up is open (a pop-up empties
// layer 8 every frame while the level stands still).
TEST(PlayerShip, AnActorLayerPastTheTopStillShowsTheShipAndItsShots)
{
    for (const u8 actorLayer : {9, 255})
    {
        CShipEngine e;
        e.AddGraphics(1);
        std::vector<SWeaponDesc> kinds(CWeaponRecords::kKinds);
        kinds[0].fireInterval = {0, 0, 0, 0, 0};  // a shot every frame
        kinds[0].speed = {0x300, 0x300, 0x300, 0x300, 0x300};
        kinds[0].sprites.assign(5, SpriteRecordBytes(0, 0x40, 0));
        e.gameScreen->UseWeapons(kinds);
        SLevelHeaderDesc header;
        header.actorLayer = actorLayer;
        e.LoadLevel(LevelFile(header, {}));
        CPlayerShip* ship = e.gameLevel->playerShip = e.Ship(100, 300);
        CObjectList* list = e.gameLevel->GetObjectList();
        for (int frame = 0; frame < 3; ++frame)
        {
            e.keyMap.isDown[kKeyFire] = 1;
            e.drawQueue->ClearLayers(0x1FF);
            list->Update();
            e.keyMap.EndFrame();
        }
        int shots = 0;
        for (CGameObject* o = list->Head(); o; o = o->Next())
            shots += o->GetType() == kObjectShot ? 1 : 0;
        EXPECT_GE(shots, 1) << int(actorLayer);
        EXPECT_EQ(shots, ship->shotsFired) << int(actorLayer);
        EXPECT_EQ(ship->shotsLost, 0) << int(actorLayer);
        // The ship and every shot, each on the layer below the pop-up's.
        EXPECT_EQ(e.drawQueue->Count(7), 1 + shots) << int(actorLayer);

        CActor popup(&e, kObjectChoiceDialog);
        e.popup = &popup;
        const int queued = e.drawQueue->Count(7);
        e.drawQueue->ClearLayers(0x1FF);
        EXPECT_EQ(e.drawQueue->Count(7), queued) << int(actorLayer);
        e.popup = nullptr;
    }
}

TEST(PlayerShip, HitsAndBlinkingFlashTheShip)
{
    CShipEngine e;
    e.AddGraphics(1);
    CPlayerShip* ship = e.Ship(100, 300);
    ship->Draw();
    ASSERT_EQ(e.drawQueue->Count(0), 1);
    CImage* image = e.drawQueue->Entries(0)[0].image;
    EXPECT_EQ(image->flashToggles, 0);
    CActor structure(&e, kObjectGroundStructure);
    Collide(ship, &structure);
    EXPECT_EQ(ship->shield, 9);
    EXPECT_EQ(image->flashToggles, 2);
    EXPECT_EQ(image->flashCountdown, 1);
    EXPECT_EQ(image->flashPeriod, 1);

    // Blinking flashes on odd counts only.
    image->flashToggles = 0;
    ship->blinkCounter = 4;
    ship->Draw();
    EXPECT_EQ(image->flashToggles, 0);
    ship->Draw();
    EXPECT_EQ(image->flashToggles, 2);
    EXPECT_EQ(ship->blinkCounter, 2);
}

TEST(PlayerShip, PointerPressesBelowTheFrameOrDuringAPopupDoNotSteer)
{
    CShipEngine e;
    CPlayerShip* ship = e.Ship(100, 300);
    e.gameScreen->SetViewOrigin(0, 0);
    e.keyMap.pointerX = 290;
    e.keyMap.pointerY = 300;
    ship->OnDown(kKeyPointer, 290, 337, 0);  // 337 px below the view's top
    EXPECT_TRUE(ship->IsSteering());
    e.Frame(ship, {kKeyPointer});
    EXPECT_EQ(ship->body.x, 25600);
    ship->OnUp(kKeyPointer, 0, 0, 0);

    CActor popup(&e, kObjectChoiceDialog);
    e.popup = &popup;
    ship->OnDown(kKeyPointer, 290, 300, 0);
    EXPECT_FALSE(ship->IsSteering());
    e.popup = nullptr;
    ship->OnDown(kKeyFire, 290, 300, 0);
    EXPECT_FALSE(ship->IsSteering());
}

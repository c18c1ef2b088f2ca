// Fuzz target for the game level's file and its layer file: a fixed game
// scene with object templates of every kind the level makes, and the two
// files from the input, then the screen's Load and, when it succeeds, the
// level's SpawnObjects, some frames of play as the game runs them (the
// object list, the camera following the ship, the layers and the draw queue
// drawn into the frame buffer) with the player's keys held in a pattern, and
// ClearEnemies.
//
// Input: byte 0 the level number (low 3 bits: the music's parity) and the
// keys' pattern (bits 3-7); a u32 word whose low 31 bits are a length L;
// when its bit 31 is set, two u32 speeds (x, y) of the ship's template
// "flyingships.dat" (without them the ship has no template and stands
// still); L bytes of "t.lls001.dat" (empty: absent); the rest is
// "t.lvl001.dat" (empty: absent).
//
// A level that loads must promise no more records than its data can hold;
// whatever the files hold, the engine heap must be as before once the screen
// is gone and no level may be left current.
#include "engine/ByteStream.h"
#include "engine/CHeap.h"
#include "engine/CPakFile.h"
#include "game/CGameLevel.h"
#include "game/CGameScreen.h"
#include "game/CPlayerShip.h"
#include "graphics/Blit.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CLayerList.h"
#include "graphics/CPolyRenderer.h"
#include "scene/CCamera.h"
#include "scene/CObjectList.h"
#include "tests/fuzz/FuzzPlay.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/TestBytes.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/SceneWriters.h"
#include "tools/writers/TemplateWriters.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace
{
using Bytes = std::vector<u8>;

constexpr int kFrames = 240;
constexpr u32 kShipFlag = 0x80000000u;

// Templates 0-3: a trigger's offset; an area's weights and radius; a path
// follower (depth, sprite, no trajectory, speed, flags); a depth decoration
// (depth, sprite with a table, one byte). Each after its 8-byte head.
Bytes ObjectTemplates()
{
    Bytes trigger(8, 0), area(8, 0), follower(8, 0), decoration(8, 0);
    Put16(trigger, 300);
    for (u16 v : {5, 9, 40})
        Put16(area, v);
    Put16(follower, 0xFF00);
    Put16(follower, 0);
    const Bytes plain = SpriteRecordBytes(1, 0, 1);
    follower.insert(follower.end(), plain.begin(), plain.end());
    for (u16 v : {0xBADA, 0x180, 0x100})
        Put16(follower, v);
    Put16(decoration, 64);
    Put16(decoration, 0);
    const std::vector<u32> frames = {0x10, 0x20};
    const Bytes animated = SpriteRecordBytes(2, 0, 1, &frames);
    decoration.insert(decoration.end(), animated.begin(), animated.end());
    decoration.push_back(7);
    return RawTemplateFile({trigger, area, follower, decoration});
}

// The level set names template 0: a ship of the given speeds that trails
// particles every frame.
Bytes ShipFile(u32 speedX, u32 speedY)
{
    SShipTemplateDesc ship;
    ship.speed = speedX;
    ship.speedY = speedY;
    ship.hitPoints = 100;
    ship.flags = 0x1F;
    ship.particle3[1] = 1;
    return ShipTemplateFile({ship});
}

FuzzEntries SceneEntries()
{
    SSceneDesc scene;
    std::array<u16, 16> colours{};
    scene.tiles = TileSetFiles({TilePixels{}}, {0}, {colours});
    FuzzEntries entries;
    for (auto& e : SceneFiles(scene, "t", "t"))
        entries.push_back({e.first, e.second});
    entries.push_back({"stw_templates.dat", ObjectTemplates()});
    return entries;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    CFuzzGameEngine& engine = FuzzGameEngine();
    CByteCursor c(data, size);
    if (size < 1)
        return 0;
    const int number = ReadU8(c) & 7;
    const u32 word = ReadU32(c);
    const bool hasShip = (word & kShipFlag) != 0;
    const u32 speedX = hasShip ? ReadU32(c) : 0;
    const u32 speedY = hasShip ? ReadU32(c) : 0;
    const u32 length = word & ~kShipFlag;
    const size_t taken = length < c.Remaining() ? length : c.Remaining();
    const Bytes layers(c.pos, c.pos + taken);
    c.Skip(taken);
    const Bytes level(c.pos, c.pos + c.Remaining());
    FuzzEntries entries = SceneEntries();
    if (!layers.empty())
        entries.push_back({"t.lls001.dat", layers});
    if (!level.empty())
        entries.push_back({"t.lvl001.dat", level});
    if (hasShip)
        entries.push_back({"flyingships.dat", ShipFile(speedX, speedY)});
    if (!FuzzWritePackage("data.pak", entries) || !engine.package->Open(&engine))
        std::abort();

    const u32 before = FuzzHeapFree(engine);
    auto* screen = new (&engine) CGameScreen(&engine);
    if (!screen)
        std::abort();
    engine.screen = screen;
    if (screen->Load(1, "t", "t"))
    {
        auto* gameLevel = static_cast<CGameLevel*>(engine.level);
        if (!gameLevel || gameLevel->loadFailed || gameLevel->ObjectCount() > level.size() / 4)
            std::abort();
        gameLevel->SpawnObjects(number);
        if (!gameLevel->playerShip ||
            gameLevel->GetObjectList()->Head() != static_cast<CGameObject*>(gameLevel->playerShip))
            std::abort();
        PlayLevelFrames(engine, gameLevel, static_cast<u8>(data[0] >> 3), kFrames);
        // Whatever its speeds, the ship ends every move held in the play
        // area, the upper bound last (a crossed range ends on it).
        const i32 x = gameLevel->playerShip->body.x;
        if (x > gameLevel->playRight - 1 ||
            (gameLevel->playLeft < gameLevel->playRight && x < gameLevel->playLeft))
            std::abort();
        gameLevel->ClearEnemies();
    }
    delete screen;
    engine.screen = nullptr;
    if (FuzzHeapFree(engine) != before || engine.level)
        std::abort();
    return 0;
}

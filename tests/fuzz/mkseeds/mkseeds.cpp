// Writes the seed inputs of every fuzz target, one folder a target named
// after it (DIR/picture/, DIR/scene/, DIR/level/, ...; tests/fuzz/corpus/ in
// the source tree holds exactly this output). The targets that are slow to
// run (DIR/HeapOps/, DIR/imp/, DIR/lzarith/) get one long input each among
// their seeds, so their fuzzing starts at full length. Every file is made by our writers; each input's
// leading option bytes are laid out as its fuzz target (tests/fuzz/NAME.cpp) reads them.
#include "app/CApplication.h"
#include "engine/CPakFile.h"
#include "engine/CSettings.h"
#include "engine/DataFolder.h"
#include "frontend/CGameOptions.h"
#include "host/CommandLine.h"
#include "platform/Profile.h"
#include "tools/demo/DemoAudio.h"
#include "tools/demo/DemoFonts.h"
#include "tools/demo/DemoLoadingPicture.h"
#include "tools/demo/DemoMask.h"
#include "tools/demo/DemoMenu.h"
#include "tools/demo/DemoPanels.h"
#include "tools/demo/DemoScene.h"
#include "tools/demo/DemoStrings.h"
#include "tools/writers/ByteWriter.h"
#include "tools/writers/EnemyWriters.h"
#include "tools/writers/ExplosionWriters.h"
#include "tools/writers/FontWriter.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/HiscoreWriter.h"
#include "tools/writers/ImpWriter.h"
#include "tools/writers/JpegWriter.h"
#include "tools/writers/LevelWriter.h"
#include "tools/writers/LzArithEncoder.h"
#include "tools/writers/MaskWriter.h"
#include "tools/writers/MenuPageWriter.h"
#include "tools/writers/MenuWriters.h"
#include "tools/writers/ModWriter.h"
#include "tools/writers/ModelWriter.h"
#include "tools/writers/PakWriter.h"
#include "tools/writers/PanelWriter.h"
#include "tools/writers/PicWriter.h"
#include "tools/writers/RecordFileWriter.h"
#include "tools/writers/SceneWriters.h"
#include "tools/writers/StringTableWriter.h"
#include "tools/writers/TemplateWriters.h"
#include "tools/writers/TrajectoryWriter.h"
#include "tools/writers/WavWriter.h"
#include "tools/writers/WeaponWriter.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Bytes = std::vector<u8>;

constexpr const char* kUsage = "usage: mkseeds DIR\n"
                               "       mkseeds --help\n";

bool g_failed = false;

void Put(const fs::path& dir, const char* name, const Bytes& bytes)
{
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
    {
        std::fprintf(stderr, "mkseeds: cannot write %s\n", (dir / name).c_str());
        g_failed = true;
    }
}

Bytes ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes Cat(Bytes head, const Bytes& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// A picture whose colour i is i x 0x0841 (grey ramp) and whose pixels count
// up from `first`, so index 0 (transparent) turns up in places.
Bytes Picture(u32 width, u32 height, u8 first)
{
    SPicture p;
    p.width = width;
    p.height = height;
    for (u32 i = 0; i < 256; ++i)
        p.palette[i] = static_cast<u16>(i * 0x0841);
    for (u32 i = 0; i < width * height; ++i)
        p.pixels.push_back(static_cast<u8>(first + i));
    return WritePic(p);
}

// Options: x / 3, y / 3 (signed), LoadPicture width + 2, height + 2 | 0x80 for 12-bit.
void PictureSeeds(const fs::path& dir)
{
    Put(dir, "loading", Cat({64, 96, 106, 42}, WritePic(MakeLoadingPicture())));
    Put(dir, "edges-12bit", Cat({0xFF, 0xFF, 12, 0x80 | 8}, Picture(8, 8, 0)));
    Put(dir, "bottom-right", Cat({100, 111, 18, 18}, Picture(16, 16, 1)));
    Bytes cut = Picture(8, 8, 1);
    cut.pop_back();
    Put(dir, "short", Cat({10, 10, 10, 10}, cut));
    Bytes palette = Picture(0, 0, 0);
    palette.resize(512);
    Put(dir, "palette-12bit", Cat({0, 0, 2, 0x80 | 2}, palette));
}

// "game.cfg" as our saver writes it, for the game's options or the engine's
// settings alone.
Bytes SavedSettings(const fs::path& scratch, CSettings& settings)
{
    SetDataFolder(scratch.string());
    CPakWriter pak;
    pak.Add("none", {0}, 0, nullptr);
    CApplication app;
    app.package = new CPakFile(nullptr);
    if (!pak.WriteFile((scratch / "data.pak").string(), nullptr) || !app.package->Open(&app) ||
        !settings.Save(&app))
    {
        std::fprintf(stderr, "mkseeds: cannot save settings in %s\n", scratch.c_str());
        g_failed = true;
        return {};
    }
    return ReadFile(scratch / "game.cfg");
}

void SettingsSeeds(const fs::path& dir, const fs::path& scratch)
{
    CGameOptions defaults;
    Put(dir, "defaults.cfg", SavedSettings(scratch, defaults));
    CGameOptions custom;
    custom.reserved = 0x1234;
    custom.settingsWord = 0xBEEF;
    custom.effectsVolume = 250;
    custom.musicVolume = 3;
    custom.language = 2;
    custom.option = 1;
    custom.hostKeys[0] = 0x26;
    custom.hostKeys[23] = 0x1B;
    custom.reservedBytes[11] = 0x7F;
    custom.fireMode = 2;
    custom.hiscoreTable = 0;
    Put(dir, "custom.cfg", SavedSettings(scratch, custom));
    CSettings base;
    base.language = 0;
    Put(dir, "engine-only.cfg", SavedSettings(scratch, base));
}

// Hiscore files as our writer makes them, after the target's option bytes:
// the table index and the score to insert (low byte first).
Bytes HiscoreInput(u8 index, u32 score, const std::vector<SHiscoreRow>& rows)
{
    Bytes file;
    std::string error;
    if (!WriteHiscoreFile(rows, &file, &error))
    {
        std::fprintf(stderr, "mkseeds: %s\n", error.c_str());
        g_failed = true;
    }
    return Cat({index, static_cast<u8>(score), static_cast<u8>(score >> 8), static_cast<u8>(score >> 16),
                static_cast<u8>(score >> 24)},
               file);
}

void HiscoreSeeds(const fs::path& dir)
{
    std::vector<SHiscoreRow> ladder;
    for (u32 i = 0; i < 10; ++i)
        ladder.push_back({"PILOT" + std::to_string(i), 100000 - i * 10000});
    Put(dir, "ladder", HiscoreInput(0, 55000, ladder));
    Put(dir, "endless-tier", HiscoreInput(5, 10000, ladder));
    // Twelve-letter names, scores on both sides of 2^31, unsorted, ties.
    const std::vector<SHiscoreRow> edges = {
        {"ABCDEFGHIJKL", 0x504F4E4D},
        {"LOW", 0},
        {"TOP", 0x80000000u},
        {"MAX", 0x7FFFFFFFu},
        {"~~~~~~~~", 70000},
        {"FF", 0xFFFFFFFFu},
        {"TIE", 70000},
        {"", 1},
        {"a.b 9", 2},
        {"Z", 0},
    };
    Put(dir, "edges", HiscoreInput(1, 0x80000000u, edges));
    Bytes cut = HiscoreInput(2, 1, ladder);
    cut.pop_back();
    Put(dir, "short", cut);
    Put(dir, "absent", Bytes{2, 123, 0, 0, 0});
}

std::vector<SFrameSetDesc> FrameSets()
{
    SFrameSetDesc a;
    a.width = 8;
    a.height = 8;
    a.angle = 0x4000;
    a.length = 12;
    a.frames = {Bytes(64, 1), Bytes(64, 2)};
    for (u32 i = 0; i < 64; i += 9)
        a.frames[1][i] = 0;
    SFrameSetDesc b;
    b.width = 16;
    b.height = 4;
    b.frames = {Bytes(64, 3), Bytes(64, 4), Bytes(64, 5)};
    SFrameSetDesc c;
    c.width = 3;
    c.height = 5;
    c.angle = 0xC080;
    c.length = 300;
    c.frames = {Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}};
    return {a, b, c};
}

// Options: bits 0-1 mode, 2 create, 3 system heap, 4 method 2, 5 "levels.pak",
// 6 loose file, 7 absent name.
void RecordSeeds(const fs::path& dir)
{
    const std::vector<Bytes> records = {{1, 2, 3}, {}, {4, 5, 6, 7, 8, 9, 10, 11}, Bytes(40, 0x5A)};
    Put(dir, "mode0-stored", Cat({0 | 4}, CRecordFileWriter::Build(0, records)));
    Put(dir, "mode1-method2", Cat({1 | 4 | 16}, CRecordFileWriter::Build(1, records)));
    Put(dir, "mode2-named-system", Cat({2 | 8 | 32}, CRecordFileWriter::Build(2, records)));
    Put(dir, "mode2-loose", Cat({2 | 4 | 64}, CRecordFileWriter::Build(2, records)));
    Put(dir, "bank-method2", Cat({0 | 4 | 16}, SpriteBankFile(FrameSets())));
    Put(dir, "no-records", Cat({2 | 4}, CRecordFileWriter::Build(2, {})));
}

// Options: bits 0-1 bank mode, 2-5 the slots holding the bank, 6 by name,
// 7 direct drawing; then the u16 bank length, the bank, the sprite records.
void SpriteSeeds(const fs::path& dir)
{
    const Bytes bank = SpriteBankFile(FrameSets());
    const Bytes head = {0, static_cast<u8>(bank.size()), static_cast<u8>(bank.size() >> 8)};
    // Frames 0 and 1 for two ticks each, three times round, then frame 0 held.
    const std::vector<u32> loop = {0x00020000, 0x00020100, 0x40000003, 0x83000000};
    // Frames 2, 1, 0; an event value, an offset, the end mark.
    const std::vector<u32> mixed = {0x00010200, 0x00010100, 0x84000007, 0x85000010, 0x00030000, 0xC0000000};
    const Bytes records =
        Cat(Cat(SpriteRecordBytes(0, 0, 0, &loop), SpriteRecordBytes(1, 0x20, 1, nullptr)),
            Cat(SpriteRecordBytes(2, 0, 1, &mixed, 9), SpriteRecordBytes(-1, 0, 0, nullptr)));
    Bytes twoSlots = Cat(head, Cat(bank, records));
    twoSlots[0] = 4 | 8;
    Put(dir, "two-slots", twoSlots);
    Bytes byName = twoSlots;
    byName[0] = 0x3C | 0x40 | 0x80;
    Put(dir, "by-name-direct", byName);
    Bytes hidden = Cat(
        head, Cat(bank, Cat(SpriteRecordBytes(1, 0x10, 0, nullptr), SpriteRecordBytes(2, 0x30, 3, &loop))));
    hidden[0] = 4 | 32;
    Put(dir, "hidden-slots-0-3", hidden);
    Bytes noBank = {0x3C, 0, 0};
    Put(dir, "no-bank", Cat(noBank, records));
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Option byte: bits 0-2 which name is written; then the file's text.
void ProfileSeeds(const fs::path& dir, const fs::path& scratch)
{
    const CProfile host((scratch / "zarnix.ini").string());
    host.WriteProfileInt("settings", "hide_rant", 0);
    host.WriteProfileInt("settings", "zoom", 2);
    host.WriteProfileInt("window", "x", 40);
    Put(dir, "host", Cat({0}, ReadFile(host.Path())));
    Put(dir, "cases-comments",
        Cat({3}, Text("; written by hand\n[other]\nzoom=9\n\n[ Settings ]\n  Zoom = 3 \n"
                      ";zoom=4\nhide_rant=1\n\n[x y]\nhide_rant=-5\n")));
    Put(dir, "crlf-no-newline", Cat({2}, Text("[settings]\r\nzoom=1\r\nhide_rant=99999999999")));
    Put(dir, "empty", {1});
}
// A text of numbered lines, with repeats near and far: about 60 KiB.
Bytes LongText()
{
    std::string text;
    for (u32 i = 0; text.size() < 60000; ++i)
    {
        const u32 x = i * 2654435761u >> 20, y = i * 40503u % 336;
        text += "object " + std::to_string(i % 97) + " at " + std::to_string(x) + "," + std::to_string(y);
        text += i % 7 == 0 ? " wave\n" : i % 5 == 0 ? " turret turret\n" : "\n";
    }
    return Bytes(text.begin(), text.end());
}

// Heap operations, one or two bytes each (see tests/fuzz/HeapOps.cpp): a
// churn of allocations of many sizes, frees and stray frees, 8 KiB long.
Bytes LongHeapChurn()
{
    Bytes ops;
    u32 state = 12345;
    while (ops.size() < 8190)
    {
        state = state * 1103515245u + 12345u;
        const u32 r = state >> 16;
        switch (r % 8)
        {
        case 0:
        case 1:
        case 2:  // a small block
            ops.push_back(static_cast<u8>(r >> 3 & 0x01));
            ops.push_back(static_cast<u8>(r >> 5));
            break;
        case 3:  // a large block (scaled by 64)
            ops.push_back(static_cast<u8>(0x40 | (r >> 3 & 0x0F)));
            ops.push_back(static_cast<u8>(r >> 7));
            break;
        case 4:  // a stray free
            ops.push_back(static_cast<u8>(0x80 | (r >> 3 & 0x3F)));
            break;
        default:  // a free
            ops.push_back(static_cast<u8>(0xC0 | (r >> 3 & 0x3F)));
            break;
        }
    }
    return ops;
}

// Options: bit 0 12-bit colour, bits 1-2 header extension, bits 3-4 palette
// extension, bit 5 4 weapon bytes; then six parts of u32 length and bytes:
// npp, nps, pals, brk, brk.pals, the level file.
Bytes SceneInput(u8 options, const SSceneDesc& scene, const Bytes& level)
{
    const auto files = SceneFiles(scene, "t", "t");
    // SceneFiles gives npp, nps, pals, brk, brk.pals in that order.
    CByteWriter out;
    out.U8(options);
    for (const auto& file : files)
        out.U32(static_cast<u32>(file.second.size())).Bytes(file.second);
    out.U32(static_cast<u32>(level.size())).Bytes(level);
    return out.Take();
}

void SceneSeeds(const fs::path& dir)
{
    TilePixels tile{};
    for (size_t i = 0; i < tile.size(); ++i)
        tile[i] = static_cast<u8>(i % 16);
    std::array<u16, 16> colours{};
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = static_cast<u16>(i * 0x1084);
    SSceneDesc plain;
    plain.tiles = TileSetFiles({tile, tile}, {0, 0x81}, {colours});
    for (u32 i = 0; i < 256; ++i)
        plain.palette[i] = static_cast<u16>(i * 0x0841);
    plain.sceneValue = 0x12345678;
    plain.npsHead = 7;
    Put(dir, "plain", SceneInput(0, plain, {1, 2, 3}));

    SSceneDesc extended = plain;
    extended.headerExtension = {9, 9, 9};
    extended.paletteExtension = {8, 8};
    extended.weapons = {1, 2, 3, 4};
    extended.levelSet = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    Put(dir, "extended-12bit", SceneInput(1 | (3 << 1) | (2 << 3) | 32, extended, {5}));

    SSceneDesc noTiles = plain;
    noTiles.tiles = TileSetFiles({}, {}, {colours});
    Put(dir, "no-tiles", SceneInput(0, noTiles, {1}));  // empty attribute file: absent
    Put(dir, "no-level", SceneInput(0, plain, {}));
}

// The game-play screen's five files, each behind its u32 length: weapons,
// ships, bonuses, bosses, object templates.
Bytes GameScreenInput(const std::vector<Bytes>& files)
{
    Bytes out;
    for (const Bytes& f : files)
    {
        const u32 n = static_cast<u32>(f.size());
        out.insert(out.end(), {static_cast<u8>(n), static_cast<u8>(n >> 8), static_cast<u8>(n >> 16),
                               static_cast<u8>(n >> 24)});
        out.insert(out.end(), f.begin(), f.end());
    }
    return out;
}

void GameScreenSeeds(const fs::path& dir)
{
    std::vector<Bytes> weapons;
    for (u8 kind = 0; kind < 15; ++kind)
        weapons.push_back(Bytes(kind % 4 + 1, kind));
    SShipTemplateDesc plain;
    plain.score = 100;
    plain.hitPoints = 20;
    SShipTemplateDesc animated = plain;
    const std::vector<u32> frames = {0x10, 0x20, 0x30};
    animated.sprite = SpriteRecordBytes(3, 0, 1, &frames);
    animated.exhaust = SpriteRecordBytes(4, 0, 2, &frames);
    animated.flags = 0x1D;
    const Bytes ships = ShipTemplateFile({plain, animated});
    const Bytes bonuses = RawTemplateFile({{1, 2, 3}, {4}});
    const Bytes bosses = RawTemplateFile({{5, 6, 7, 8}}, 1);
    const Bytes objects = RawTemplateFile({{9}, {}, {10, 11}}, 2);
    Put(dir, "whole", GameScreenInput({WeaponFile(weapons), ships, bonuses, bosses, objects}));
    weapons.resize(3);
    Put(dir, "few-weapons", GameScreenInput({WeaponFile(weapons), ships, {}, bosses, {}}));
    Put(dir, "no-files", GameScreenInput({{}, {}, {}, {}, {}}));

    // Files the played level's actors use: templates 0-5 a ground target, a
    // vehicle, a human, a structure, a boss and a wave, each drawn from bank
    // 1, and weapons that shoot drawn shots.
    const Bytes still = SpriteRecordBytes(1, 0, 1, &frames);
    std::vector<SWeaponDesc> kinds(15);
    for (SWeaponDesc& d : kinds)
        for (u32 level = 0; level < 5; ++level)
        {
            d.fireInterval[level] = 6;
            d.damage[level] = 4;
            d.speed[level] = 0x400;
            d.sprites.push_back(still);
            d.particles.push_back(SpriteRecordBytes(2, 0x40, 1));
        }
    SGroundTargetDesc target;
    target.trajectoryId = 0xFFFF;
    target.weaponKind = 4;
    target.hitPoints = 30;
    target.baseFireRate = 34400;
    target.activation = 400;
    target.score = 50;
    target.bonusFlag = 1;
    target.body = still;
    SGroundVehicleDesc vehicle;
    vehicle.trajectoryId = 0xFFFF;
    vehicle.weaponKind = 6;
    vehicle.hullHitPoints = 20;
    vehicle.turretHitPoints = 10;
    vehicle.baseFireRate = 34400;
    vehicle.activation = 400;
    vehicle.hull = vehicle.turret = still;
    SHumanDesc human;
    human.trajectoryId = 0xFFFF;
    human.hitPoints = 1;
    human.activation = 400;
    human.walking = still;
    SGroundStructureDesc structure;
    structure.hitPoints = 40;
    structure.intact = structure.wreck = still;
    SBossTemplateDesc boss;
    boss.trajectoryId = 0xFFFF;
    boss.activation = 400;
    SBossPartDesc part;
    part.gun = part.base = still;
    part.weaponKind = 3;
    part.hitPoints = 10;
    part.baseFireRate = 34400;
    SBossRecordDesc bossRecord;
    bossRecord.parts = {part};
    bossRecord.sprite = still;
    bossRecord.hitPoints = 50;
    SWaveTemplateDesc wave;
    wave.shipTemplate = 1;
    wave.trajectory = 0xFFFF;
    wave.count = 3;
    wave.interval = 10;
    wave.activation = 400;
    SBonusDesc bonus;
    bonus.flags = 4;
    bonus.sprite = still;
    const Bytes templates = RawTemplateFile(
        {GroundTargetTemplateBytes(target), GroundVehicleTemplateBytes(vehicle), HumanTemplateBytes(human),
         GroundStructureTemplateBytes(structure), BossTemplateBytes(boss), WaveTemplateBytes(wave)});
    Put(dir, "actors",
        GameScreenInput({WeaponFile(kinds), ships, BonusFile({bonus}), BossFile({bossRecord}), templates}));
}

// The level target's input: the level number byte, the layer file with its
// u32 length, then the level file.
// With `ship`, bit 31 of the length word is set and the ship's two speeds
// follow it.
Bytes LevelInput(u8 number, const Bytes& layers, const Bytes& level, const u32* ship = nullptr)
{
    Bytes out = {number};
    const u32 n = static_cast<u32>(layers.size()) | (ship ? 0x80000000u : 0u);
    out.insert(out.end(), {static_cast<u8>(n), static_cast<u8>(n >> 8), static_cast<u8>(n >> 16),
                           static_cast<u8>(n >> 24)});
    for (int i = 0; ship && i < 2; ++i)
        out.insert(out.end(), {static_cast<u8>(ship[i]), static_cast<u8>(ship[i] >> 8),
                               static_cast<u8>(ship[i] >> 16), static_cast<u8>(ship[i] >> 24)});
    out.insert(out.end(), layers.begin(), layers.end());
    out.insert(out.end(), level.begin(), level.end());
    return out;
}

SLevelObjectDesc LevelObject(u16 type, u16 templateId, const Bytes& data)
{
    SLevelObjectDesc o;
    o.type = type;
    o.templateId = templateId;
    o.data = data;
    return o;
}

// Levels whose records use the fuzz target's templates (0 trigger, 1 area,
// 2 path follower, 3 depth decoration), every other type the table knows
// and ids that name no template; layers with a main layer, a parallax layer
// with a map, and one drawn at a depth the draw pass never reaches; one
// flown by a ship of the largest speeds.
void LevelSeeds(const fs::path& dir)
{
    SLevelHeaderDesc header;
    header.startX = 120;
    header.startY = 1500;
    header.actorLayer = 4;
    header.requiredPercent[0] = 50;
    header.bannerTime = 90;
    const std::vector<u32> frames = {0x10, 0x20, 0x30};
    header.starSprite[0] = SpriteRecordBytes(5, 0, 1, &frames);
    header.starSprite[1] = SpriteRecordBytes(6, 0x40, 1);
    const Bytes placed = {0, 3, 40, 0, 200, 0};  // a byte, the layer, x and y
    std::vector<SLevelObjectDesc> objects = {
        LevelObject(38, 0, {0, 0, 0, 0, 100, 0}),
        LevelObject(34, 1, {0, 0, 0xF0, 0xFF, 50, 0}),
        LevelObject(9, 2, placed),
        LevelObject(88, 3, placed),
        LevelObject(36, 0, placed),
        LevelObject(22, 0, placed),
        LevelObject(9, 0xBADA, placed),
        LevelObject(88, 7, placed),
    };
    SLayerDesc main;
    main.mainLayer = 1;
    main.columns = 60;
    main.rows = 4;
    main.depth = 2;
    main.tiles.assign(240, 1);
    SLayerDesc far = main;
    far.mainLayer = 0;
    far.z = -256;
    far.compress = true;
    SLayerDesc hidden;
    hidden.depth = 9;
    const Bytes layers = LayerFile({main, far, hidden});
    Put(dir, "whole", LevelInput(1, layers, LevelFile(header, objects)));
    Put(dir, "no-layers", LevelInput(2, {}, LevelFile(header, objects)));
    Put(dir, "no-records", LevelInput(0, layers, LevelFile(SLevelHeaderDesc(), {})));
    // Every header field at an end of its range: a play area crossed from the
    // highest edges to the lowest, the largest fire term, shadow offsets and
    // scale, starts at their limits, a layer byte past the top; keys held
    // in the pattern of the top five bits.
    SLevelHeaderDesc extreme = header;
    extreme.playLeft = extreme.playTop = INT32_MAX;
    extreme.playRight = extreme.playBottom = INT32_MIN;
    extreme.value16 = 0xFFFFFFFF;
    extreme.shadowX = INT16_MIN;
    extreme.shadowY = INT16_MAX;
    extreme.startX = (1 << 22) - 1;
    extreme.startY = 1 - (1 << 22);
    extreme.flags = 0xFFFF;
    extreme.value38 = 0xFFFF;
    extreme.actorLayer = 0xFF;
    extreme.hasShadows = 0xFF;
    for (u16& percent : extreme.requiredPercent)
        percent = 0xFFFF;
    extreme.shadowScale = 0xFFFFFFFF;
    extreme.modelDepth = 0xFF;
    extreme.starPoints = extreme.transitionValue = extreme.bannerTime = 0xFFFF;
    Put(dir, "extreme-header", LevelInput(0xF9, layers, LevelFile(extreme, objects)));
    // The same level flown by a ship of the largest speeds, the y speed at
    // the low end of 32 bits read signed.
    const u32 fastest[2] = {0x7FFFFFFF, 0x80000000};
    Put(dir, "extreme-ship", LevelInput(0xF9, layers, LevelFile(extreme, objects), fastest));
    objects.resize(2);
    for (int i = 0; i < 17; ++i)
        objects.push_back(LevelObject(34, 1, {0, 0, static_cast<u8>(i), 0, 0, 0}));
    Put(dir, "many-areas", LevelInput(3, layers, LevelFile(header, objects)));
}

// DIR/recordfile/: a mode byte (offset mode = byte % 4), then a record file
// in that mode. Records of odd and even byte sums, an empty one, no records.
void RecordFileSeeds(const fs::path& dir)
{
    const std::vector<Bytes> records = {{1, 2, 3}, {}, {4, 5, 6, 7, 9}, Bytes(12, 0x5A)};
    for (u8 mode = 0; mode < 3; ++mode)
    {
        const std::string name = "mode" + std::to_string(mode);
        Put(dir, name.c_str(), Cat({mode}, CRecordFileWriter::Build(mode, records)));
    }
    Put(dir, "empty", Cat({2}, CRecordFileWriter::Build(2, {})));
    Bytes cut = CRecordFileWriter::Build(1, records);
    cut.resize(cut.size() - 5);
    Put(dir, "cut", Cat({1}, cut));
}

// DIR/trajectory/: trajectory files (a straight line; a relative looping
// chain; a path with no curves; one with stray low count bits), and a bare
// path record, which the target also reads whole as one path.
void TrajectorySeeds(const fs::path& dir)
{
    STrajDesc line;
    line.curves.push_back(TrajCurve({0, 0, 1}, {10, 0}, {20, 0}, {30, 0, 2}, 12));
    STrajDesc chain;
    chain.relative = true;
    chain.loop = true;
    chain.restart = 1;
    chain.curves.push_back(TrajCurve({0, 0}, {40, -20}, {80, 20}, {120, 0, 1}, 30));
    chain.curves.push_back(TrajCurve({120, 0}, {140, 60}, {60, 90}, {0, 80}, 1));
    STrajCurveDesc slow = TrajCurve({0, 80}, {-30, 40}, {-30, 20}, {0, 0, 3}, 200);
    slow.weight = 5;
    chain.curves.push_back(slow);
    STrajDesc empty;
    STrajDesc odd = line;
    odd.countLowBits = 3;
    odd.curves[0].step = 0x7FFFFFFF;
    Put(dir, "line", TrajectoryFile({line}));
    Put(dir, "chain", TrajectoryFile({chain, line}));
    Put(dir, "empty", TrajectoryFile({empty, line}));
    Put(dir, "odd", TrajectoryFile({odd, chain}));
    Put(dir, "record", TrajectoryRecordBytes(chain));
}

// DIR/wavload/: a few of the demo's effects (byte 60 loops, 61 and 62 place
// the loop), and one whose head counts more samples than it holds.
void WavLoadSeeds(const fs::path& dir)
{
    for (const DemoEntry& entry : MakeDemoAudio())
    {
        if (entry.first == "move.wav" || entry.first == "select.wav" || entry.first == "enemyshot.wav")
            Put(dir, entry.first.c_str(), entry.second);
        if (entry.first == "laser.wav")
        {
            Bytes looped = entry.second;
            looped[60] = 1;
            looped[61] = 4;
            looped[62] = 20;
            Put(dir, "laser-looped.wav", looped);
            looped[40] = 0xFF;
            Put(dir, "laser-long-count.wav", looped);
        }
    }
}

// DIR/keyscript/: key scripts as the replay reads them, and a refused one.
void KeyScriptSeeds(const fs::path& dir)
{
    Put(dir, "basic.txt", Text("# a script\n0 down 20\n3 down vk:37\n3 up vk:0x25\n10 up 20\n"));
    Put(dir, "order.txt", Text("5 up 31\n1 down vk:255\n"));
    Put(dir, "bad.txt", Text("2 sideways 4\n"));
}

// A module whose four or six channels run a row of effects each (arpeggio,
// slides, vibrato, volume slide, jumps, speed), on a looped sample.
Bytes EffectsModule(int channels)
{
    CModSong song(channels);
    SModSample square;
    for (int i = 0; i < 32; ++i)
        square.data.push_back(static_cast<i8>(i < 16 ? 60 : -60));
    square.loopLength = 32;
    square.finetune = -3;
    song.samples.push_back(square);
    SModSample once;
    for (int i = 0; i < 51; ++i)
        once.data.push_back(static_cast<i8>(i * 5 - 120));
    once.volume = 40;
    song.samples.push_back(once);
    song.orders = {0, 1, 0};
    const u8 effects[][2] = {{0x0, 0x37}, {0x1, 0x04}, {0x2, 0x04}, {0x3, 0x08}, {0x4, 0x46},
                             {0xA, 0x0F}, {0xC, 0x20}, {0xE, 0x91}, {0xF, 0x03}, {0x9, 0x01}};
    for (int row = 0; row < 64; ++row)
    {
        const auto& fx = effects[row % 10];
        song.Cell(0, row, row % channels) = {static_cast<u8>(1 + row % 2), ModPeriod(1 + row % 3, row % 12),
                                             fx[0], fx[1]};
    }
    song.Cell(1, 0, 0) = {1, ModPeriod(2, 0), 0xB, 0};
    song.Cell(1, 1, channels - 1) = {2, ModPeriod(2, 4), 0xD, 0x10};
    return song.Write();
}

// DIR/modload/: modules (the first byte also picks the starting order).
void ModLoadSeeds(const fs::path& dir)
{
    Put(dir, "effects4.mod", EffectsModule(4));
    Put(dir, "effects6.mod", EffectsModule(6));
    for (const DemoEntry& entry : MakeDemoAudio())
        if (entry.first == "soundtrack.mod")
            Put(dir, "soundtrack.mod", entry.second);
}

// DIR/pakdir/: packages of stored and method 2 entries under the names the
// target asks for, one entry holding an IMP image (its method patched in
// through the key: the key does not depend on the bytes), one with no
// entries and one cut short.
void PakDirSeeds(const fs::path& dir)
{
    std::vector<u8> wav;
    for (int i = 0; i < 100; ++i)
        wav.push_back(static_cast<u8>(128 + (i % 20) - 10));
    CPakWriter pak;
    pak.Add("loading.pic", Picture(4, 4, 1), 0, nullptr);
    pak.Add("laser.wav", WriteWav8(wav, 11025), 2, nullptr);
    pak.Add("a000.dat", LongText(), 2, nullptr);
    Bytes image;
    pak.Build(&image, nullptr);
    Put(dir, "s1.pak", image);
    image.resize(image.size() - 30);
    Put(dir, "cut.pak", image);
    CPakWriter none;
    Bytes empty;
    none.Build(&empty, nullptr);
    Put(dir, "none.pak", empty);

    const Bytes longText = LongText();
    const Bytes text(longText.begin(), longText.begin() + 300);
    const Bytes packed = ImpPackFile(text, "a000.dat");
    CPakWriter imp;
    imp.Add("a000.dat", packed, 0, nullptr);
    Bytes impImage;
    imp.Build(&impImage, nullptr);
    // Entry 0: hash, offset, unpacked size, packed size | method << 24.
    const size_t entry = 20;
    const u32 oldUnpacked = static_cast<u32>(packed.size());
    const u32 newUnpacked = static_cast<u32>(text.size());
    for (int i = 0; i < 4; ++i)
        impImage[entry + 8 + i] ^= static_cast<u8>((oldUnpacked ^ newUnpacked) >> (8 * i));
    impImage[entry + 15] ^= 3;
    Put(dir, "imp.pak", impImage);
}

// An animation of every command kind: frames 0-1 once, a 50% blend, the
// toggle, a variant, an offset, an event, frames 1-0 twice a frame apart, a
// random jump, a loop back to the start three times, frames 0-2, the end mark.
const std::vector<u32> kEveryCommand = {0x01000001, 0x87000002, 0x82000401, 0x86000002,
                                        0x85100010, 0x84000007, 0x02010100, 0x50020001,
                                        0x40000003, 0x01000002, 0xC0000000};

// A font of `count` narrow glyphs from byte 32 (bars and boxes by turns),
// line height 3: with 16 glyphs it stops before the digits.
SFontDesc TinyFont(u16 count)
{
    SFontDesc font;
    font.lineHeight = 3;
    font.spacing = -1;
    font.palette = {0, 0xFFFF, 0xF800};
    for (u16 i = 0; i < count; ++i)
    {
        if (i % 2)
            font.glyphs.push_back({3, {1, 2, 1, 2, 0, 2, 1, 2, 1}});
        else
            font.glyphs.push_back({static_cast<u8>(1 + i % 3), Bytes(3 * (1 + i % 3), 1)});
    }
    return font;
}

// DIR/font/: the demo's font files, a pixel font of each code page, small
// fonts with and without digits (in a file and as a bare record), and one
// that counts more glyphs than it holds.
void FontSeeds(const fs::path& dir)
{
    Put(dir, "pixel1250", FontFile({PixelFont(1250)}));
    Put(dir, "pixel1252", FontFile({PixelFont(1252), TinyFont(2)}));
    Put(dir, "game-fonts", DemoGameFonts());
    Put(dir, "nodigits", FontFile({TinyFont(16), TinyFont(40)}));
    Put(dir, "tiny", FontRecordBytes(TinyFont(40)));
    SFontDesc damaged = TinyFont(2);
    damaged.countOverride = 90;
    Put(dir, "count-past-end", FontFile({damaged, TinyFont(2)}));
}

// DIR/explosion/: a control byte (bit 0 low detail, bits 1-4 the view
// origin, bits 5-7 the creator's spread), then one explosion template.
void ExplosionSeeds(const fs::path& dir)
{
    const std::vector<u32> loop = {0x00020000, 0x00020100, 0x40000003, 0x83000000};
    SExplosionTemplateDesc full;
    full.debrisCount = 5;
    full.trailInterval = 2;
    full.trailLength = 3;
    full.pieceFlags = 7;
    full.debrisSpeed = 3 << 8;
    full.debrisDamping = 240;
    full.trailDamping = 200;
    full.spreadX = 20;
    full.spreadY = 12;
    full.interval = 4;
    full.lifetime = 30;
    full.first = SpriteRecordBytes(0, 0, 0, &loop);
    full.debris = SpriteRecordBytes(1, 0, 1, &loop);
    full.trail = SpriteRecordBytes(2, 0x20, 0);
    full.second = SpriteRecordBytes(1, 0, 0);
    full.third = SpriteRecordBytes(2, 0, 1, &loop);
    Put(dir, "full", Cat({0x4A}, ExplosionTemplateBytes(full)));
    SExplosionTemplateDesc busy = full;
    busy.debrisCount = 6;
    busy.trailLength = 4;
    busy.debrisSpeed = 0x380;
    busy.spreadX = 0;
    busy.interval = 1;
    busy.second = SpriteRecordBytes(0, 0x20, 1, &loop);

    Put(dir, "busy-low-detail", Cat({0x25}, ExplosionTemplateBytes(busy)));
    SExplosionTemplateDesc commands = full;
    commands.first = SpriteRecordBytes(2, 0, 0, &kEveryCommand);
    commands.trail = SpriteRecordBytes(0, 0, 1, &kEveryCommand);
    commands.keptWord = 3;
    commands.lifetime = 14;
    Put(dir, "every-command", Cat({0x19}, ExplosionTemplateBytes(commands)));
    SExplosionTemplateDesc quick = commands;
    quick.useCreatorSpread = 1;
    quick.pieceFlags = 5;
    quick.interval = 0;
    quick.debrisCount = 1;
    quick.third = SpriteRecordBytes(1, 0x30, 1, &kEveryCommand);
    Put(dir, "quick-creator", Cat({0xFE}, ExplosionTemplateBytes(quick)));
    // Sprite flags of every bit across the five records.
    SExplosionTemplateDesc flagged = full;
    flagged.first = SpriteRecordBytes(0, 0x81, 0, &loop);
    flagged.debris = SpriteRecordBytes(1, 0x12, 1, &loop);
    flagged.trail = SpriteRecordBytes(2, 0x24, 0, &loop);
    flagged.second = SpriteRecordBytes(0, 0x08, 1, &loop);
    flagged.third = SpriteRecordBytes(1, 0x04, 0);
    Put(dir, "flagged", Cat({0x61}, ExplosionTemplateBytes(flagged)));
    SExplosionTemplateDesc creator = full;
    creator.useCreatorSpread = 1;
    creator.pieceFlags = 2;
    creator.lifetime = 0;
    creator.trail.clear();
    Put(dir, "creator", Cat({0xE5}, ExplosionTemplateBytes(creator)));
    Put(dir, "empty", Cat({0x10}, ExplosionTemplateBytes(SExplosionTemplateDesc())));
    Bytes cut = ExplosionTemplateBytes(full);
    cut.resize(50);
    Put(dir, "cut", Cat({0x03}, cut));
}

// The target's split: u32 menu table size, u32 game table size, the two
// tables, then the template file.
Bytes LocStringsInput(const Bytes& menu, const Bytes& game, const Bytes& templates)
{
    CByteWriter w;
    w.U32(static_cast<u32>(menu.size())).U32(static_cast<u32>(game.size()));
    w.Bytes(menu.data(), menu.size())
        .Bytes(game.data(), game.size())
        .Bytes(templates.data(), templates.size());
    return w.Data();
}

// DIR/locstrings/: the demo's tables and templates; a small two-language
// table with templates of every shape; a table with no languages; a cut one.
void LocStringsSeeds(const fs::path& dir)
{
    std::string error;
    Bytes game, menu, templates;
    for (const auto& entry : MakeDemoStrings(&error))
    {
        if (entry.first == "locstringtable.dat")
            game = entry.second;
        else if (entry.first == "menu_locstringtable.dat")
            menu = entry.second;
        else if (entry.first == "locstrings.dat")
            templates = entry.second;
    }
    Put(dir, "demo", LocStringsInput(menu, game, templates));
    SStringTableDesc desc;
    desc.languages = {{"English", 1252}, {"Polski", 1250}};
    desc.strings = {{"Yes", "Tak"}, {"No"}, {"", "x"}};
    Bytes small;
    StringTableFile(desc, &small, &error);
    STextTemplateDesc plain;
    plain.id = 7;
    plain.stringIndex = 1;
    STextTemplateDesc boxed;
    boxed.id = 9;
    boxed.stringIndex = 2;
    boxed.flags = 4 | 8;
    boxed.boxRight = 100;
    boxed.boxBottom = 20;
    boxed.trajectoryId = 1;
    boxed.extraValue = 3;
    STextTemplateDesc missing;
    missing.id = 11;
    missing.stringIndex = 200;
    Put(dir, "small", LocStringsInput(small, small, TextTemplateFile({plain, boxed, missing})));
    SStringTableDesc none;
    Bytes noLanguages;
    StringTableFile(none, &noLanguages, &error);
    Put(dir, "nolanguages", LocStringsInput(noLanguages, small, {}));
    Bytes cut = small;
    cut.resize(cut.size() - 6);
    Put(dir, "cut", LocStringsInput(cut, cut, TextTemplateFile({boxed})));
}

// DIR/panel/: a control byte (bit 6 no fonts, bit 5 no paths, the rest the
// gauge and grid), then "panels.dat" (also read whole as one panel record).
void PanelSeeds(const fs::path& dir)
{
    const std::vector<u32> loop = {0x00020000, 0x00020100, 0x40000003, 0x83000000};
    Put(dir, "demo", Cat({0x13}, PanelFile(DemoPanels())));
    SPanelDesc moving;
    moving.id = 5;
    moving.flags = 4 | 8 | 0x40 | 0x10;
    moving.blinkPeriod = 3;
    moving.x = 20;
    moving.y = 30;
    moving.pathId = 1;
    moving.sprite = SpriteRecordBytes(1, 0, 0, &loop);
    SPanelDesc cells;
    cells.id = 6;
    cells.flags = 8 | 0x20 | 0x80 | 2;
    cells.textDx = -4;
    moving.fontIndex = 0;
    Put(dir, "moving", Cat({0x8D}, PanelFile({moving, cells})));
    Put(dir, "record", Cat({0x26}, PanelRecordBytes(moving)));
    Bytes cut = PanelFile({moving});
    cut.resize(cut.size() - 8);
    Put(dir, "cut", Cat({0x40}, cut));
}

// DIR/graphicsdata/: the first byte % 6 picks the reader: 0 one compressed
// tile row, 1 a tile map (columns - 1, rows - 1, compressed flag, rows),
// 2 an image drawn (w, h, i16 x, i16 y, angle, u16 scale, mode, blend,
// pixels), 3 a frame set, 4 an animation script, 5 a layer (game flag, record).
void GraphicsDataSeeds(const fs::path& dir)
{
    std::vector<i16> tiles;
    for (int i = 0; i < 32; ++i)
        tiles.push_back(static_cast<i16>(i < 8    ? 5
                                         : i < 16 ? i
                                         : i < 20 ? 0
                                                  : (i * 37) | (i % 3 ? 0 : 0x8000)));
    const Bytes rows = CompressTileRows(tiles, 8, 4);
    // Row 0 alone: the bytes after the u16 row starts.
    Put(dir, "row", Cat({0}, Bytes(rows.begin() + 10, rows.end())));
    Put(dir, "map", Cat({1, 7, 3, 1}, rows));
    CByteWriter plain;
    for (const i16 t : tiles)
        plain.U16(static_cast<u16>(t));
    Put(dir, "map-plain", Cat({7, 7, 3, 0}, plain.Data()));
    // Images of every mode and blend: whole, rotated and scaled, at the edges,
    // and a large one scaled far up across the frame's corner.
    for (const auto& [name, size, x, y, angle, scale, mode, blend] :
         {std::tuple<const char*, u8, i16, i16, u8, u16, u8, u8>{"image", 16, 100, 120, 40, 300, 0, 0},
          {"image-plain", 16, 60, 80, 0, 256, 0, 3},
          {"image-rotated", 16, 150, 160, 200, 128, 1, 1},
          {"image-edge", 16, -5, 330, 0, 256, 2, 5},
          {"image-12bit", 16, 298, 4, 90, 512, 3, 7},
          {"clip-overflow", 200, -3, -200, 118, 0xFF00, 3, 2}})
    {
        CByteWriter w;
        w.U8(2).U8(size).U8(size).U16(static_cast<u16>(x)).U16(static_cast<u16>(y));
        w.U8(angle).U16(scale).U8(mode).U8(blend);
        for (int i = 0; i < size * size; ++i)
            w.U8(i % 13);
        Put(dir, name, w.Data());
    }
    for (const SFrameSetDesc& set : FrameSets())
    {
        const std::string name = "frameset" + std::to_string(set.width);
        Put(dir, name.c_str(), Cat({3}, FrameSetRecordBytes(set)));
    }
    const std::vector<u32> mixed = {0x00010200, 0x00010100, 0x84000007, 0x85000010, 0x00030000, 0xC0000000};
    const std::vector<u32> loop = {0x00020000, 0x00020100, 0x40000003, 0x83000000};
    Put(dir, "script", Cat({4}, AnimTableBytes(mixed, 9)));
    Put(dir, "script-loop", Cat({4}, AnimTableBytes(loop)));
    Put(dir, "script-every", Cat({4}, AnimTableBytes(kEveryCommand)));
    SLayerDesc layer;
    layer.mainLayer = 1;
    layer.columns = 8;
    layer.rows = 4;
    layer.depth = 2;
    layer.horizontalRepeat = 2;
    layer.tiles = tiles;
    layer.compress = true;
    Put(dir, "layer", Cat({5, 1}, LayerRecordBytes(layer)));
    SLayerDesc menuLayer = layer;
    menuLayer.gameLevel = false;
    menuLayer.compress = false;
    menuLayer.z = -300;
    Put(dir, "layer-menu", Cat({5, 0}, LayerRecordBytes(menuLayer)));
}

// The target's input: a control byte (kind = byte % 5, bits 3-6 the view),
// the record's length, the record, then the template.
Bytes ActorInput(u8 control, const Bytes& record, const Bytes& templ)
{
    return Cat(Cat({control, static_cast<u8>(record.size())}, record), templ);
}

// A level record's place: a byte not read, the layer, x and y.
Bytes PlaceRecord(u8 layer, i16 x, i16 y)
{
    CByteWriter w;
    w.U8(0).U8(layer).U16(static_cast<u16>(x)).U16(static_cast<u16>(y));
    return w.Data();
}

// DIR/genericactors/: a depth decoration, path followers (along the square,
// the empty path, no path), text actors (format tags, a long text, no font),
// a decoration and sprite objects, whole and cut.
void GenericActorSeeds(const fs::path& dir)
{
    const std::vector<u32> loop = {0x00020000, 0x00020100, 0x40000003, 0x83000000};
    const Bytes sprite = SpriteRecordBytes(1, 0, 0, &loop);
    CByteWriter depth;
    depth.U16(40).U16(0).Bytes(sprite.data(), sprite.size()).U8(3);
    Put(dir, "depth", ActorInput(0x08, PlaceRecord(1, 150, 160), depth.Data()));
    for (const auto& [name, path] : {std::pair<const char*, u16>{"follower", 0},
                                     {"follower-empty-path", 1},
                                     {"follower-no-path", 0xFFFF}})
    {
        CByteWriter w;
        w.U16(static_cast<u16>(-20)).U16(0).Bytes(sprite.data(), sprite.size());
        w.U16(path).U16(3).U16(1);
        Put(dir, name, ActorInput(0x11, PlaceRecord(2, 100, 100), w.Data()));
    }
    for (const auto& [name, font, string] : {std::tuple<const char*, u16, u16>{"text-format", 0, 0},
                                             {"text-long", 1, 1},
                                             {"text-tags", 0, 2},
                                             {"text-no-font", 9, 0}})
    {
        CByteWriter w;
        // The long text is aligned by its right edge (2), the others by the left (1).
        w.Bytes(PlaceRecord(3, 60, 80).data(), 6).U16(string == 1 ? 2 : 1).U16(font).U16(0);
        w.U16(2).U16(16).U16(string);
        Put(dir, name, ActorInput(0x22, w.Data(), {}));
    }
    CByteWriter decoration;
    decoration.Bytes(PlaceRecord(1, 140, 150).data(), 6).Bytes(sprite.data(), sprite.size()).U8(1).U8(0);
    Put(dir, "decoration", ActorInput(0x43, decoration.Data(), {0x80}));
    Put(dir, "sprite-object", ActorInput(0x04, SpriteRecordBytes(2, 0x20, 0, &loop), {0x05}));
    Put(dir, "sprite-object-every-command",
        ActorInput(0x5C, SpriteRecordBytes(0, 0, 0, &kEveryCommand), {0x01}));
    Bytes cut = SpriteRecordBytes(2, 0, 0, &loop);
    cut.resize(cut.size() - 3);
    Put(dir, "sprite-object-cut", ActorInput(0x7C, cut, {}));
}

// Heap operations for tests/fuzz/HeapOps.cpp: large blocks (scaled by 64)
// allocated and freed in turn, and a mix of every operation.
Bytes HeapOpsLarge()
{
    Bytes ops;
    for (u8 i = 0; i < 24; ++i)
    {
        ops.push_back(static_cast<u8>(0x40 | (i & 0x0F)));
        ops.push_back(static_cast<u8>(i * 11));
        if (i % 3 == 2)
            ops.push_back(static_cast<u8>(0xC0 | i));
    }
    return ops;
}

Bytes HeapOpsMixed()
{
    return {0x00, 0x10, 0x01, 0xFF, 0x40, 0x03, 0x00, 0x01, 0x81, 0xC1, 0x00, 0x20, 0x85,
            0x41, 0x02, 0xC0, 0xC0, 0x8F, 0x00, 0x07, 0xC2, 0x01, 0x80, 0xC0, 0xC0};
}

// IMP images of other shapes: call filters with delta markers, tables of the
// default lengths, junk before the signature and two chains, three distance
// tables with several table groups, one solid chain with a stored directory.
void ImpShapeSeeds(const fs::path& dir)
{
    const Bytes text = LongText();
    const Bytes head(text.begin(), text.begin() + 1500);
    const Bytes tail(text.begin() + 1500, text.begin() + 3000);
    auto file = [](const char* name, const Bytes& data, u8 flags, u32 chain)
    {
        SImpFileSpec f;
        f.name = name;
        f.data = data;
        f.flags = flags;
        f.chain = chain;
        return f;
    };
    // Code-like bytes: a call opcode (0xE8) every few bytes, before near and
    // far operands, for the call filters to turn back.
    Bytes code;
    for (u32 i = 0; i < 2000; ++i)
        code.push_back(static_cast<u8>(i % 9 == 0 ? 0xE8 : i % 9 == 4 && i % 4 == 0 ? 0xFF : (i * 31) >> 3));
    SImpArchiveSpec calls;
    calls.files = {file("calls", code, 4, 0), file("text", head, 0, 0)};
    SImpChainOptions blocks;
    blocks.blockSize = 512;
    // Markers that replace an empty region, start before their distance,
    // switch the filter off and on again, and cross block ends.
    blocks.deltaMarkers = {{0, 0}, {0, 4}, {2, 6}, {100, 3}, {700, 0}, {900, 5}, {1300, 1}, {2600, 7}};
    calls.chains = {blocks};
    Put(dir, "blocks_delta_calls32", BuildImpImage(calls).bytes);
    SImpArchiveSpec defaults;
    defaults.files = {file("a", head, 0, 0), file("b", tail, 0, 0)};
    SImpChainOptions plainTables;
    plainTables.defaultLengths = true;
    defaults.chains = {plainTables};
    defaults.defaultDirectoryLengths = true;
    Put(dir, "default_lengths", BuildImpImage(defaults).bytes);
    SImpArchiveSpec junk;
    junk.junk = 37;
    junk.files = {file("one", head, 0, 0), file("two", tail, 0, 1)};
    SImpChainOptions stored;
    stored.type = 0;
    junk.chains = {SImpChainOptions(), stored};
    Put(dir, "junk_two_chains", BuildImpImage(junk).bytes);
    SImpArchiveSpec groups;
    groups.files = {file("groups", Cat(head, tail), 0, 0)};
    SImpChainOptions three;
    three.mode = 3;
    three.groups = 3;
    three.use285 = true;
    three.row = 1;
    three.col = 2;
    three.blockSize = 1024;
    groups.chains = {three};
    Put(dir, "mode3_groups", BuildImpImage(groups).bytes);
    SImpArchiveSpec solid;
    solid.files = {file("first", code, 2, 0), file("second", tail, 2, 0)};
    solid.storedDirectory = true;
    Put(dir, "solid_calls16_stored_dir", BuildImpImage(solid).bytes);
}

// Short streams for the method 2 target: two letters, numbers, spaces.
void LzArithSeeds(const fs::path& dir)
{
    Put(dir, "hi.bin", LzArithEncode(Text("hi")));
    std::string numbers;
    for (int i = 0; i < 300; ++i)
        numbers += std::to_string(i) + ' ';
    Put(dir, "nums300.bin", LzArithEncode(Text(numbers)));
    Put(dir, "spaces.bin", LzArithEncode(Text(std::string(200, ' '))));
}

void LongSeeds(const fs::path& dir)
{
    const Bytes text = LongText();
    Put(dir / "lzarith", "long-text.bin", LzArithEncode(text));
    SImpArchiveSpec spec;
    SImpFileSpec file;
    file.name = "long";
    file.data = text;
    spec.files.push_back(file);
    SImpChainOptions chain;
    chain.blockSize = 8192;  // several blocks, each with its tables
    spec.chains.push_back(chain);
    Put(dir / "imp", "long-blocks", BuildImpImage(spec).bytes);
    Put(dir / "HeapOps", "long-churn", LongHeapChurn());
    Put(dir / "HeapOps", "large", HeapOpsLarge());
    Put(dir / "HeapOps", "mixed", HeapOpsMixed());
    ImpShapeSeeds(dir / "imp");
    LzArithSeeds(dir / "lzarith");
}
}  // namespace

// Weapon files: every kind with distinct rows and chances, one with extra
// bytes behind the rows, one with bare record heads and one cut inside a block.
// DIR/weapons/: the draw layer of every weapon's shots, an option byte
// (bits 0-2 the power level, bits 3-4 the firing period), then
// "tware_weaps.dat".
Bytes WeaponInput(u8 layer, u8 options, const Bytes& file)
{
    Bytes input = {layer, options};
    input.insert(input.end(), file.begin(), file.end());
    return input;
}

void WeaponSeeds(const fs::path& dir)
{
    std::vector<SWeaponDesc> kinds(15);
    for (u32 kind = 0; kind < 15; ++kind)
    {
        SWeaponDesc& d = kinds[kind];
        d.bulletExplosion = 0x10000 | kind;
        d.fill = 100 * kind;
        for (u32 i = 0; i < 5; ++i)
        {
            d.fireInterval[i] = 12 - 2 * i;
            d.damage[i] = 10 * (i + 1);
            d.speed[i] = 0x300 + 0x80 * i;
        }
        for (u32 i = 0; i < 4; ++i)
            d.chance[i] = 100 + 50 * i;
    }
    Put(dir, "all-kinds", WeaponInput(3, 2, WeaponFile(kinds)));
    // Every kind's sprite records, animated and plain, and its particle ones.
    const std::vector<u32> script = {0x01000002u, 0x80000000u};
    std::vector<SWeaponDesc> drawn = kinds;
    for (SWeaponDesc& d : drawn)
        for (u32 level = 0; level < 5; ++level)
        {
            d.sprites.push_back(level & 1 ? SpriteRecordBytes(0, 0x40, 0)
                                          : SpriteRecordBytes(0, 0, 0, &script));
            d.particles.push_back(SpriteRecordBytes(1, 0x40, 0));
        }
    Put(dir, "with-sprites", WeaponInput(3, 4 | 1 << 3, WeaponFile(drawn)));
    Put(dir, "with-sprites-top-layer", WeaponInput(8, 0 | 2 << 3, WeaponFile(drawn)));
    for (SWeaponDesc& d : kinds)
        d.extra = {8, 0, 8, 0, 1, 2, 3, 4};
    Put(dir, "with-extra", WeaponInput(0, 3, WeaponFile(kinds)));
    for (SWeaponDesc& d : kinds)
        d.rawTail = true;
    Put(dir, "heads-only", WeaponInput(5, 1 | 3 << 3, WeaponFile(kinds)));
    Bytes cut = WeaponFile(kinds);
    cut.resize(cut.size() / 2);
    Put(dir, "cut", WeaponInput(2, 4, cut));
}

// A ground-actor input: control byte, split byte, the level record from its
// offset 6 and the template (or bonus record) from its offset 8.
Bytes GroundActorInput(u8 control, const Bytes& record, const Bytes& templ)
{
    Bytes out = {control, static_cast<u8>(record.size())};
    out.insert(out.end(), record.begin(), record.end());
    out.insert(out.end(), templ.begin(), templ.end());
    return out;
}

// Ground targets on a path, in depth without one, with a homing weapon and
// one cut inside its sprite records; bonuses that burst and that follow a
// path; a star in depth with a burst and one without.
void GroundActorSeeds(const fs::path& dir)
{
    const std::vector<u32> frames = {0x10, 0x20, 0x30};
    SGroundTargetDesc target;
    target.trajectoryId = 0;
    target.speed = 0x180;
    target.weaponLevel = 2;
    target.bonusFlag = 1;
    target.starCount = 3;
    target.hitPoints = 20;
    target.baseFireRate = 34400;
    target.turretFrameMode = 1;
    target.activation = 40;
    target.gunDistance = 12;
    target.score = 150;
    target.exhaustInterval = 3;
    target.driftRandomness = 40;
    target.driftMax = 1000;
    target.smokeInterval = 4;
    target.body = SpriteRecordBytes(0, 0, 0, &frames);
    target.base = SpriteRecordBytes(1, 0x40, 0);
    target.turret = SpriteRecordBytes(2, 0x40, 0);
    target.wreck = SpriteRecordBytes(1, 0, 0, &frames);
    target.smoke = SpriteRecordBytes(0, 0, 0, &frames);
    target.exhaust = SpriteRecordBytes(2, 0, 0, &frames);
    const auto templ = [](const SGroundTargetDesc& d)
    {
        const Bytes whole = GroundTargetTemplateBytes(d);
        return Bytes(whole.begin() + 8, whole.end());
    };
    const Bytes record = GroundTargetObject(0, 3, 120, 60).data;
    Put(dir, "target-path", GroundActorInput(0 | (1 << 2) | (7 << 5), record, templ(target)));
    SGroundTargetDesc deep = target;
    deep.depth = 64 * 256;
    deep.trajectoryId = 0xFFFF;
    deep.wreckBelow = 1;
    deep.shockWave = 1;
    Put(dir, "target-depth",
        GroundActorInput(0 | (2 << 2) | (3 << 5), GroundTargetObject(0, 0, 200, 80).data, templ(deep)));
    SGroundTargetDesc homing = target;
    homing.weaponKind = 3;
    homing.trajectoryId = 2;
    Put(dir, "target-homing", GroundActorInput(0, record, templ(homing)));
    Bytes cut = templ(target);
    cut.resize(cut.size() - 10);
    Put(dir, "target-cut", GroundActorInput(0 | (7 << 5), record, cut));

    SBonusDesc bonus;
    bonus.flags = 0x05;
    bonus.speed = 0x180;
    bonus.sprite = SpriteRecordBytes(0, 0, 0, &frames);
    bonus.second = SpriteRecordBytes(1, 0x40, 0);
    bonus.secondFlag = 1;
    bonus.trajectoryId = 1;
    bonus.kind = 2;
    Put(dir, "bonus-burst", GroundActorInput(1, {40, 24}, BonusRecordBytes(bonus)));
    bonus.flags = 0x06;
    bonus.trajectoryId = 0;
    Put(dir, "bonus-path", GroundActorInput(1, {}, BonusRecordBytes(bonus)));
    Put(dir, "star-depth", GroundActorInput(2, {0x00, 0x40}, {}));
    Put(dir, "star-first", GroundActorInput(2, {}, {}));

    // Ground vehicles and humans: control value 3; the record's unread first
    // byte picks the human when odd.
    SGroundVehicleDesc vehicle;
    vehicle.trajectoryId = 0;
    vehicle.speed = 0x180;
    vehicle.weaponLevel = 2;
    vehicle.bonusFlag = 1;
    vehicle.starCount = 2;
    vehicle.hullHitPoints = 12;
    vehicle.turretHitPoints = 6;
    vehicle.baseFireRate = 34400;
    vehicle.turretFrameMode = 1;
    vehicle.activation = 40;
    vehicle.gunDistance = 12;
    vehicle.score = 250;
    vehicle.exhaustInterval = 3;
    vehicle.driftRandomness = 40;
    vehicle.driftMax = 1000;
    vehicle.smokeInterval = 4;
    vehicle.hull = SpriteRecordBytes(0, 0, 0, &frames);
    vehicle.base = SpriteRecordBytes(1, 0x40, 0);
    vehicle.turret = SpriteRecordBytes(2, 0x40, 0);
    vehicle.hullWreck = SpriteRecordBytes(1, 0, 0, &frames);
    vehicle.turretWreck = SpriteRecordBytes(2, 0, 0, &frames);
    vehicle.smoke = SpriteRecordBytes(0, 0, 0, &frames);
    vehicle.exhaust = SpriteRecordBytes(2, 0, 0, &frames);
    const auto vehicleTempl = [](const SGroundVehicleDesc& d)
    {
        const Bytes whole = GroundVehicleTemplateBytes(d);
        return Bytes(whole.begin() + 8, whole.end());
    };
    const Bytes vehicleRecord = GroundVehicleObject(0, 3, 120, 60).data;
    Put(dir, "vehicle-path", GroundActorInput(3 | (1 << 2) | (1 << 5), vehicleRecord, vehicleTempl(vehicle)));
    SGroundVehicleDesc stopper = vehicle;
    stopper.stopFlag = 1;
    stopper.depth = 64 * 256;
    stopper.wreckBelow = 1;
    stopper.shockWave = 1;
    stopper.turretHitPoints = 0xFFFF;
    Put(dir, "vehicle-stop",
        GroundActorInput(3 | (2 << 2) | (7 << 5), GroundVehicleObject(0, 0, 200, 80).data,
                         vehicleTempl(stopper)));
    Bytes vehicleCut = vehicleTempl(vehicle);
    vehicleCut.resize(vehicleCut.size() - 10);
    Put(dir, "vehicle-cut", GroundActorInput(3 | (7 << 5), vehicleRecord, vehicleCut));

    SHumanDesc human;
    human.trajectoryId = 0;
    human.hitPoints = 5;
    human.speed = 0x80;
    human.activation = 40;
    human.rescueScore = 1000;
    human.killScore = -500;
    human.walking = SpriteRecordBytes(0, 0, 0, &frames);
    human.dead = SpriteRecordBytes(1, 0, 0, &frames);
    const Bytes humanWhole = HumanTemplateBytes(human);
    Bytes humanRecord = HumanObject(0, 4, 150, 60).data;
    humanRecord[0] = 1;  // odd: a human
    Put(dir, "human-shot",
        GroundActorInput(3 | (7 << 5), humanRecord, Bytes(humanWhole.begin() + 8, humanWhole.end())));
    human.hitPoints = 100;
    human.trajectoryId = 1;
    const Bytes tough = HumanTemplateBytes(human);
    Put(dir, "human-rescued",
        GroundActorInput(3 | (1 << 5), humanRecord, Bytes(tough.begin() + 8, tough.end())));
}

// Ground structures flat and in depth, one and two at a time, shot down
// early and late; one with a hidden picture and no hit points; one whose
// hit points read negative; one cut inside its wreck record. The input is
// laid out as for the ground actors (control, split, record, template).
void GroundStructureSeeds(const fs::path& dir)
{
    const std::vector<u32> frames = {0x10, 0x20, 0x30};
    SGroundStructureDesc flat;
    flat.hitPoints = 20;
    flat.explosionId = 0xFFFF;
    flat.intact = SpriteRecordBytes(1, 0, 0, &frames);
    flat.wreck = SpriteRecordBytes(2, 0, 0, &frames);
    const auto templ = [](const SGroundStructureDesc& d)
    {
        const Bytes whole = GroundStructureTemplateBytes(d);
        return Bytes(whole.begin() + 8, whole.end());
    };
    const Bytes record = GroundStructureObject(0, 3, 120, -60).data;
    // Damage 63 in frames 14 and 23 (the view's top at -84 and -138), two
    // structures.
    Put(dir, "flat-two", GroundActorInput(7 | 8 | (7 << 4), record, templ(flat)));
    SGroundStructureDesc deep = flat;
    deep.depth = 64 * 256;
    // Damage 27 in frames 20 and 29 (the first stands above the view's
    // shot line): down at the second.
    Put(dir, "deep",
        GroundActorInput(3 | (10 << 4), GroundStructureObject(0, 0, 200, -100).data, templ(deep)));
    SGroundStructureDesc hidden = flat;
    hidden.hitPoints = 0;
    hidden.intact = SpriteRecordBytes(0, 0x50, 0);
    Put(dir, "hidden-none", GroundActorInput(1 | 8 | (8 << 4), record, templ(hidden)));
    SGroundStructureDesc tough = flat;
    tough.hitPoints = 0x9000;
    Put(dir, "negative", GroundActorInput(0 | (15 << 4), record, templ(tough)));
    Bytes cut = templ(flat);
    cut.resize(cut.size() - 6);
    Put(dir, "wreck-cut", GroundActorInput(7 | (9 << 4), record, cut));
}

// Waves of enemy ships: the control byte, the sizes of the record data and
// of the template's parameters, then the two and the flying-ship template.
Bytes WaveInput(u8 control, const SWaveRecordDesc& record, const SWaveTemplateDesc& wave,
                const SShipTemplateDesc& ship)
{
    const Bytes data = WaveRecordData(record);
    const Bytes templ = WaveTemplateBytes(wave);
    const Bytes params(templ.begin() + 8, templ.end());
    Bytes out = {control, static_cast<u8>(data.size()), static_cast<u8>(params.size())};
    out.insert(out.end(), data.begin(), data.end());
    out.insert(out.end(), params.begin(), params.end());
    const Bytes shipBytes = ShipTemplateBytes(ship);
    out.insert(out.end(), shipBytes.begin(), shipBytes.end());
    return out;
}

void WaveSeeds(const fs::path& dir)
{
    SWaveRecordDesc record;
    record.layer = 3;
    record.x = 150;
    record.y = 120;
    SWaveTemplateDesc wave;
    wave.count = 3;
    wave.interval = 6;
    wave.waveScore = 500;
    wave.bonusFlag = 1;
    SShipTemplateDesc ship;
    ship.sprite = SpriteRecordBytes(1, 0x40, 0);
    ship.score = 150;
    ship.hitPoints = 3;
    ship.speed = 0x200;
    ship.fireRate = 0x2000;
    ship.weaponPower = 1;
    ship.stars = 2;
    ship.turn[0] = ship.turn[1] = ship.turn[3] = 0x40;
    ship.turn[2] = 0x400;
    Put(dir, "three-shot-down", WaveInput(2, record, wave, ship));

    const std::vector<u32> frames = {0x10, 0x20, 0x30};
    SShipTemplateDesc fancy = ship;
    fancy.sprite = SpriteRecordBytes(2, 0, 0, &frames);
    fancy.exhaust = SpriteRecordBytes(0, 0, 0, &frames);
    fancy.particle = SpriteRecordBytes(1, 0x40, 0);
    fancy.flags = 0x1D;  // exhaust sprite, rotating, tilting, particles
    fancy.particle3[1] = 2;
    SWaveTemplateDesc zoomed = wave;
    zoomed.trajectory = 4;
    zoomed.scrollFlag = 1;
    zoomed.scale = 128;
    zoomed.scaleStep = 8;
    zoomed.scaleFrames = 20;
    zoomed.hasShadow = 1;
    zoomed.shadowX = -4;
    zoomed.shadowY = 6;
    zoomed.shadowScale = 200;
    record.layer = 0;
    Put(dir, "zoomed-shadowed", WaveInput(8, record, zoomed, fancy));

    SWaveTemplateDesc rammed = wave;
    rammed.trajectory = 2;
    rammed.count = 5;
    rammed.interval = 0;
    rammed.noContact = 1;
    rammed.activation = -40;
    Put(dir, "rammed-absolute-path", WaveInput(4 | 16, record, rammed, ship));
    SWaveTemplateDesc missing = wave;
    missing.trajectory = 9;
    Put(dir, "own-ids", WaveInput(1, record, missing, ship));
}

// Control byte, the two split bytes, the level record's data, the template
// from its offset 8 and the boss record (tests/fuzz/bosses.cpp).
Bytes BossInput(u8 control, const Bytes& record, const Bytes& templ, const Bytes& boss)
{
    Bytes input = {control, static_cast<u8>(record.size()), static_cast<u8>(templ.size())};
    input.insert(input.end(), record.begin(), record.end());
    input.insert(input.end(), templ.begin(), templ.end());
    input.insert(input.end(), boss.begin(), boss.end());
    return input;
}

void BossSeeds(const fs::path& dir)
{
    const std::vector<u32> frames = {0x10, 0x20, 0x30};
    const std::vector<u32> hatchScript = {0x01000102, 0xC0000000};
    SBossPartDesc part;
    part.baseX = -24;
    part.baseY = 8;
    part.gunX = 2;
    part.gunY = -3;
    part.gun = SpriteRecordBytes(2, 0x40, 0);
    part.hatch = SpriteRecordBytes(1, 0, 0, &hatchScript);
    part.base = SpriteRecordBytes(0, 0, 0, &frames);
    part.destroyedBase = SpriteRecordBytes(1, 0, 0, &frames);
    part.smoke = SpriteRecordBytes(0, 0, 0, &frames);
    part.score = 250;
    part.gunFrameMode = 1;
    part.hitPoints = 12;
    part.weaponLevel = 2;
    part.baseFireRate = 0x4000;
    part.gunDistance = 10;
    part.driftRandomness = 40;
    part.driftMax = 1000;
    part.smokeInterval = 3;
    SBossPartDesc open = part;
    open.hatch = SpriteRecordBytes(1, 0x50, 0);  // hidden: no hatch
    open.baseX = 24;
    open.group = 1;
    open.weaponKind = 3;
    SBossPartDesc last = part;
    last.group = 3;
    last.weaponKind = 10;
    last.gunFrameMode = 0;
    last.gun = SpriteRecordBytes(2, 0, 0, &frames);
    SBossRecordDesc boss;
    boss.parts = {part, open, last};
    boss.sprite = SpriteRecordBytes(2, 0, 0, &frames);
    boss.wreck = SpriteRecordBytes(1, 0, 0, &frames);
    boss.hitPoints = 40;
    SBossTemplateDesc t;
    t.speed = 0x180;
    t.trajectoryId = 0;
    t.activation = 60;
    t.score = 5000;
    t.shadowX = -8;
    t.shadowY = 12;
    t.shadowFlag = 1;
    t.wreckLayer = 1;
    t.shadowScale = 200;
    t.musicFlag = 1;
    t.contactFlag = 1;
    const auto templ = [](const SBossTemplateDesc& d)
    {
        const Bytes whole = BossTemplateBytes(d);
        return Bytes(whole.begin() + 8, whole.end());
    };
    const Bytes record = BossObject(0, 3, 150, 40).data;
    Put(dir, "shot-down", BossInput(1 | (1 << 2) | (7 << 5), record, templ(t), BossRecordBytes(boss)));
    SBossTemplateDesc flees = t;
    flees.fleeTime = 30;
    flees.scrollFlag = 1;
    flees.trajectoryId = 1;
    flees.shadowScale = 256;
    Put(dir, "flees-climbing",
        BossInput(0, BossObject(0, 0, 100, 20).data, templ(flees), BossRecordBytes(boss)));
    Put(dir, "rammed", BossInput(2 | (3 << 5), record, templ(t), BossRecordBytes(boss)));
    SBossRecordDesc bare;
    bare.hitPoints = 3;
    Put(dir, "no-parts", BossInput(3 | (2 << 5), record, templ(t), BossRecordBytes(bare)));
    Bytes cut = BossRecordBytes(boss);
    cut.resize(cut.size() / 2);
    Put(dir, "record-cut", BossInput(3 | (7 << 5), record, templ(t), cut));
}

// Options byte (bits 2-4: 1 hiscore table, 2 point, 3 picture, 4 menu
// sprite, 5 key list, else bit 0 slider or a label; bit 1 a twin from the
// same bytes; the byte itself the page's colours), the pointer seed, then the
// record body.
void MenuControlSeeds(const fs::path& dir)
{
    SMenuControlDesc control;
    control.textId = 7;
    control.flags = 0x0461;  // takes the focus, own colours, bound, shadow
    control.linkedId = 1;
    control.slots[0] = {1, 1, {}};  // up: into the disabled ring
    control.slots[1] = {1, 0x20, {}};
    control.slots[2] = {3, 3, {}};
    control.slots[3] = {3, 2, {}};
    control.slots[4] = {7, 0x20, {1, 2, 3}};  // confirm: calls itself
    control.slots[5] = {2, 40, {}};
    control.slots[6] = {4, 0x20, {}};
    control.slots[7] = {5, 18, {}};
    control.slots[8] = {6, 9, {4, 5, 6}};
    control.slots[9] = {1, 2, {}};
    control.colours[0] = 0x0D;
    control.colours[1] = 0x12;
    control.colours[2] = 0x7B;
    control.colours[3] = 0xF9;
    control.boundId = 51;
    control.boundValue = 3;
    control.controlId = 0x20;

    SMenuLabelDesc label;
    label.layer = 6;
    label.x = 100;
    label.y = 60;
    label.control = control;
    label.textFlags = 1 | 8 | 16;
    label.stringId = 1;
    Put(dir, "label", Cat({0x02, 17}, MenuLabelRecordBytes(label)));
    label.trajectoryId = 0;
    label.animationDelay = 2;
    label.control.flags = 0x000A;  // linked, mirroring its focus
    Put(dir, "label-moving", Cat({0x40, 91}, MenuLabelRecordBytes(label)));
    label.fontId = 9;
    label.stringId = 500;
    label.trajectoryId = 77;
    label.control.flags = 0x1006;  // disabled, dimmed by its link
    Put(dir, "label-bad-ids", Cat({0x00, 3}, MenuLabelRecordBytes(label)));

    SMenuSliderDesc slider;
    slider.layer = 4;
    slider.x = 50;
    slider.y = 80;
    slider.control = control;
    slider.sliderFlags = 1;
    slider.sprite = SpriteRecordBytes(0, 0x40, 0);
    Put(dir, "slider", Cat({0x03, 29}, MenuSliderRecordBytes(slider)));
    slider.sliderFlags = 2;
    slider.control.flags = 0x0840;
    Put(dir, "slider-direct", Cat({0x81, 200}, MenuSliderRecordBytes(slider)));
    Bytes cut = MenuSliderRecordBytes(slider);
    cut.resize(cut.size() - 3);
    Put(dir, "slider-cut", Cat({0x01, 5}, cut));

    // Bits 2-4 of the options byte: 1 hiscore table, 2 point, 3 picture.
    SHiscoreTableDesc hiscores;
    hiscores.head.layer = 3;
    hiscores.head.x = 150;
    hiscores.head.y = 40;
    hiscores.head.control = control;
    hiscores.head.control.flags = 0x0011;  // takes and shows the focus
    hiscores.head.control.boundValue = 2;  // the endless table
    hiscores.fontId = 0;
    hiscores.columnWidth = 120;
    hiscores.rowHeight = 14;
    Put(dir, "hiscores", Cat({0x04, 41}, HiscoreTableRecordBytes(hiscores)));
    hiscores.head.control.boundValue = 0x0107;  // no such file: the defaults
    hiscores.head.control.flags = 0x04E3;
    hiscores.fontId = 40;  // no such font
    hiscores.rowHeight = -30;
    Put(dir, "hiscores-bad-ids", Cat({0x06, 7}, HiscoreTableRecordBytes(hiscores)));

    SMenuControlHeadDesc point;
    point.layer = 2;
    point.x = -4;
    point.y = 330;
    point.control = control;
    Put(dir, "point", Cat({0x0A, 13}, MenuPointRecordBytes(point)));

    SMenuPictureDesc picture;
    picture.head.layer = 1;
    picture.head.x = 10;
    picture.head.y = 300;
    picture.head.control = control;
    picture.width = 5;
    picture.height = 6;
    picture.fileName = "menu.pic";
    Put(dir, "picture", Cat({0x0C, 61}, MenuPictureRecordBytes(picture)));
    picture.head.x = 150;
    picture.head.y = 160;
    picture.fileName = "cut.pic";
    Put(dir, "picture-damaged", Cat({0x0E, 9}, MenuPictureRecordBytes(picture)));
    Bytes nameCut = MenuPictureRecordBytes(picture);
    nameCut.resize(nameCut.size() - 2);
    Put(dir, "picture-name-cut", Cat({0x0C, 2}, nameCut));

    // Options 0x10: menu sprites. One flies the path, loops it, slides in
    // and ends with its animation (frames 0..4, 2 ticks each, once); one
    // spins for ever; one is cut inside its sprite record.
    SMenuSpriteDesc sprite;
    sprite.head.layer = 5;
    sprite.head.x = 70;
    sprite.head.y = 90;
    sprite.head.control = control;
    sprite.pathId = 0;
    sprite.speed = 300;
    sprite.windowId = 0;
    sprite.windowDelay = 2;
    sprite.spriteFlags = 0x0F;
    const std::vector<u32> once = {0x01020004};
    sprite.sprite = SpriteRecordBytes(0, 0, 0, &once);
    Put(dir, "sprite-flying", Cat({0x10, 33}, MenuSpriteRecordBytes(sprite)));
    const std::vector<u32> forever = {0x00010003};
    sprite.sprite = SpriteRecordBytes(0, 0, 0, &forever);
    sprite.pathId = 0xBADA;
    sprite.speed = 0;
    sprite.phaseStep = 0x1234;
    sprite.spriteFlags = 4;
    sprite.windowDelay = 60000;
    sprite.head.control.flags = 0x0C60;  // shadow, acts without focus, own colours, bound
    Put(dir, "sprite-spinning", Cat({0x12, 77}, MenuSpriteRecordBytes(sprite)));
    Bytes cutSprite = MenuSpriteRecordBytes(sprite);
    cutSprite.resize(cutSprite.size() - 5);
    Put(dir, "sprite-cut", Cat({0x10, 8}, cutSprite));

    // Options 0x14: key lists; the first control of the ring (id 1) is the
    // one whose actions store the keys.
    SKeyListDesc keys;
    keys.head.layer = 7;
    keys.head.x = 30;
    keys.head.y = 40;
    keys.head.control = control;
    keys.alignment = 0x0019;
    keys.fontId = 0;
    keys.rowHeight = 11;
    keys.columns[0] = 4;
    keys.columns[1] = 160;
    keys.columns[2] = 60;
    for (u16 i = 0; i < 42; ++i)
        keys.stringIds[i] = static_cast<u16>(i % 4 == 3 ? 0x0400 + i : i % 3);
    Put(dir, "keylist", Cat({0x14, 41}, KeyListRecordBytes(keys)));
    keys.rowHeight = 0;
    keys.head.control.flags = 0x1000;
    Put(dir, "keylist-flat", Cat({0x16, 250}, KeyListRecordBytes(keys)));
    Bytes cutKeys = KeyListRecordBytes(keys);
    cutKeys.resize(cutKeys.size() - 31);
    Put(dir, "keylist-cut", Cat({0x14, 2}, cutKeys));
}

// DIR/menupage/: a key script (4 bytes: a nibble a frame for the first 8
// frames, 0-12 keys 10-22, 13-15 none), then a menu page file, whole.
Bytes MenuPageInput(u32 script, const Bytes& page)
{
    Bytes input = {static_cast<u8>(script), static_cast<u8>(script >> 8), static_cast<u8>(script >> 16),
                   static_cast<u8>(script >> 24)};
    input.insert(input.end(), page.begin(), page.end());
    return input;
}

void MenuPageSeeds(const fs::path& dir)
{
    constexpr u32 kConfirm = 0xFFFFFFF3;      // confirm (key 13) on the first frame, then nothing
    constexpr u32 kDownConfirm = 0xFFFFFF37;  // down (key 17), then confirm
    constexpr u32 kEveryKey = 0xBA987654;     // keys 14-21, one a frame
    SMenuLabelDesc label;
    label.layer = 5;
    label.x = 60;
    label.y = 40;
    label.control.controlId = 3;
    label.control.flags = 0x0001;
    label.control.slots[1] = {1, 4, {}};   // down: the next label
    label.control.slots[4] = {2, 7, {}};   // confirm: a page change
    label.control.slots[5] = {4, 4, {}};   // fire: forward to the next
    label.control.slots[6] = {5, 13, {}};  // special: inject confirm
    label.control.slots[7] = {3, 9, {}};   // exit: back
    label.control.slots[9] = {3, 2, {}};   // pointer: value up
    label.control.boundId = 51;
    label.control.boundValue = 16;
    label.fontId = 0;
    label.stringId = 1;
    SMenuLabelDesc next = label;
    next.y = 60;
    next.control.controlId = 4;
    next.control.flags = 0x0810;
    next.control.slots[5] = {4, 3, {}};  // fire: forward back
    next.control.slots[4] = {3, 0, {}};  // confirm: start a game
    SMenuSliderDesc slider;
    slider.layer = 4;
    slider.x = 50;
    slider.y = 80;
    slider.control.controlId = 8;
    slider.control.flags = 0x0040;
    slider.control.boundId = 51;
    slider.sliderFlags = 1;
    slider.sprite = SpriteRecordBytes(0, 0x40, 0);

    SMenuPageDesc page;
    page.actions[0] = {2, 5, {}};
    page.actions[1] = {6, 1, {7, 8, 9}};
    page.autoAdvance = 3;
    page.effect = 4;
    page.animStart = 2;
    page.shadowX = 2;
    page.shadowY = -2;
    page.pageId = 53;
    page.colours[1] = 0x0D;
    page.effectParam = 0xFF00FF;
    page.objects = {{0, 35, MenuLabelRecordBytes(label)},
                    {0, 35, MenuLabelRecordBytes(next)},
                    {0, 55, MenuSliderRecordBytes(slider)},
                    {0, 54, Bytes(18, 1)},
                    {0, 77, Bytes(4, 0)}};
    Put(dir, "page", MenuPageInput(kConfirm, MenuPageFileBytes(page)));
    Put(dir, "page-keys", MenuPageInput(kEveryKey, MenuPageFileBytes(page)));
    page.pageId = 50;
    page.effect = 0;
    page.autoAdvance = 0;
    Put(dir, "language-page", MenuPageInput(kDownConfirm, MenuPageFileBytes(page)));
    Bytes cut = MenuPageFileBytes(page);
    cut.resize(cut.size() - 7);
    Put(dir, "page-cut", MenuPageInput(kEveryKey, cut));
    SMenuPageDesc empty;
    Put(dir, "empty", MenuPageInput(kConfirm, MenuPageFileBytes(empty)));

    // A focusable sprite whose confirm changes to the page itself (an odd
    // id) behind a fade, and whose animation (5 frames, 2 ticks each, once)
    // ends while the change waits for the fade.
    SMenuSpriteDesc sprite;
    sprite.head.layer = 5;
    sprite.head.x = 70;
    sprite.head.y = 90;
    sprite.head.control.controlId = 3;
    sprite.head.control.flags = 0x0001;
    sprite.head.control.slots[4] = {2, 53, {}};
    const std::vector<u32> once = {0x01020004};
    sprite.sprite = SpriteRecordBytes(0, 0, 0, &once);
    SMenuPageDesc spritePage;
    spritePage.pageId = 53;
    spritePage.effect = 1;
    spritePage.objects = {{0, 43, MenuSpriteRecordBytes(sprite)}};
    Put(dir, "sprite-ends-in-change", MenuPageInput(kConfirm, MenuPageFileBytes(spritePage)));
}

// DIR/menuscreen/: menu data sets. An option byte (bits 0-1 the first page,
// bit 2 12-bit colour, bits 3-7 the pointer's places), a key script as the
// menu page's, then each file behind its u32 length: the scene head, the
// scene's kept word, the paths, the fonts, the animation parameters, then
// each page file and its layer file.
Bytes MenuScreenInput(u8 options, u32 script, const std::vector<Bytes>& files)
{
    return Cat({options, static_cast<u8>(script), static_cast<u8>(script >> 8), static_cast<u8>(script >> 16),
                static_cast<u8>(script >> 24)},
               GameScreenInput(files));
}

void MenuScreenSeeds(const fs::path& dir)
{
    std::vector<DemoEntry> demo = MakeDemoMenu();
    for (DemoEntry& e : MakeDemoScene())
        demo.push_back(std::move(e));
    const auto file = [&demo](const std::string& name)
    {
        for (const DemoEntry& e : demo)
            if (e.first == name)
                return e.second;
        return Bytes();
    };
    // Two small fonts where the demo has a large one first: the input stays
    // within the fuzzer's length limit.
    const SFontDesc small = PixelFont(1250);
    const Bytes fonts = FontFile({small, small});
    std::vector<Bytes> files = {file("menu.npp"), file("menu.nps"), file("menu_trajs.dat"), fonts,
                                file("menu_animparams.dat")};
    for (int i = 0; i < kDemoMenuPageCount; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof name, "menu.lvl%03d.dat", i);
        files.push_back(file(name));
        std::snprintf(name, sizeof name, "menu.lls%03d.dat", i);
        files.push_back(file(name));
    }
    // Confirm on the first frame; down, down, confirm; keys 14-21 in turn; none.
    constexpr u32 kConfirm = 0xFFFFFFF3, kDownConfirm = 0xFFFFF377, kEveryKey = 0xBA987654, kNone = ~0u;
    Put(dir, "demo", MenuScreenInput(0x28, kConfirm, files));
    Put(dir, "demo-12bit-options", MenuScreenInput(0x55, kDownConfirm, files));

    // Two pages, the second without layers, and every end of a game on the
    // second page.
    SMenuSceneDesc two;
    two.pageIds = {kDemoMenuMain, kDemoMenuOptions};
    for (u16& id : two.menuPages)
        id = kDemoMenuOptions;
    std::vector<Bytes> twoFiles = files;
    twoFiles[0] = MenuSceneNppBytes(two);
    twoFiles.resize(5 + 3);
    Put(dir, "two-pages", MenuScreenInput(0x01, kEveryKey, twoFiles));

    // A page count past the pages there are: refused.
    std::vector<Bytes> cut = files;
    cut.resize(5 + 2);
    Put(dir, "missing-pages", MenuScreenInput(0x02, kNone, cut));
}

// DIR/menupicture/: the menu's picture files. Options: the control's x and
// y (signed, times 3), bit 0 12-bit colour; then the file.
Bytes MenuPictureSeed(i8 x, i8 y, u8 depth, u32 width, u32 height, size_t cut = 0)
{
    std::vector<u16> palette(256);
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = static_cast<u16>(i * 0x0841 + 0x1000);
    Bytes pixels(size_t{width} * height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<u8>(i * 7);
    Bytes file = MenuPictureFileBytes(width, height, palette, pixels);
    file.resize(file.size() - cut);
    return Cat({static_cast<u8>(x), static_cast<u8>(y), depth}, file);
}

void MenuPictureSeeds(const fs::path& dir)
{
    Put(dir, "centred", MenuPictureSeed(50, 55, 0, 40, 30));
    Put(dir, "off-edges-12bit", MenuPictureSeed(-10, 110, 1, 120, 60));
    Put(dir, "wide-row", MenuPictureSeed(0, 20, 0, 400, 1));
    Put(dir, "one-pixel-short", MenuPictureSeed(50, 55, 0, 16, 16, 1));
    Put(dir, "no-pixels", MenuPictureSeed(50, 55, 0, 0, 16));
}

// DIR/gamesounds/: the game's sound files. An option byte (the effect the
// WAV is for; bit 7: every effect), the module behind its u32 length, then
// the WAV.
Bytes GameSoundsInput(u8 options, const Bytes& module, const Bytes& wav)
{
    return Cat(Cat({options}, GameScreenInput({module})), wav);
}

void GameSoundsSeeds(const fs::path& dir)
{
    CModSong song;
    SModSample square;
    for (int i = 0; i < 32; ++i)
        square.data.push_back(static_cast<i8>(i < 16 ? 60 : -60));
    square.loopLength = 32;
    song.samples.push_back(square);
    song.orders = {0, 0};
    for (int row = 0; row < 64; row += 8)
        song.Cell(0, row, row / 8 % 4) = {1, ModPeriod(2, row / 8), 0, 0};
    const Bytes module = song.Write();
    std::vector<u8> samples;
    for (int i = 0; i < 400; ++i)
        samples.push_back(static_cast<u8>(128 + (i * 13 % 64) - 32));
    const Bytes wav = WriteWav8(samples, 11025);
    Put(dir, "module-and-laser", GameSoundsInput(1, module, wav));
    Put(dir, "every-effect", GameSoundsInput(0x80, {}, wav));
    Bytes longCount = wav;
    longCount[40] = 0xFF;  // the head counts more samples than the file holds
    Put(dir, "count-past-end", GameSoundsInput(3, module, longCount));
    Put(dir, "head-only", GameSoundsInput(5, {}, Bytes(wav.begin(), wav.begin() + 44)));
}

// DIR/playership/: the player's ship template. A control byte (bits 0-1 fire
// mode, bit 2 pointer held, bit 3 rammed, bits 4-7 the keys' pattern), a byte
// for the pointer's place, then the template.
void PlayerShipSeeds(const fs::path& dir)
{
    SShipTemplateDesc plain;
    plain.sprite = SpriteRecordBytes(0, 0, 0);
    plain.hitPoints = 5;
    plain.speed = plain.speedY = 0x300;
    Put(dir, "plain-rammed", Cat({0x38, 0}, ShipTemplateBytes(plain)));
    SShipTemplateDesc animated = plain;
    const std::vector<u32> frames = {0x10, 0x20, 0x30};
    animated.sprite = SpriteRecordBytes(1, 0, 0, &frames);
    animated.exhaust = SpriteRecordBytes(2, 0, 0, &frames);
    animated.particle = SpriteRecordBytes(2, 0, 0);
    animated.flags = 0x1D;  // exhaust sprite, rotates, tilts, exhaust particles
    animated.hitPoints = 40;
    Put(dir, "exhaust-automatic", Cat({0x71, 0}, ShipTemplateBytes(animated)));
    Put(dir, "pointer-toggle", Cat({0xA6, 90}, ShipTemplateBytes(animated)));
    Put(dir, "no-template", {0x0C, 0});
}

// DIR/transitionmask/: transition masks. Options: width - 1, height - 1, the
// transition (0..5 for types 4, 5, 6, 9, 10, 11; 0x80 12-bit, 0x40 live
// frame, 0x20 keep running), mode, duration, frames to run.
// DIR/model/: texture sets with the BMP they name. Options: model selector,
// depth (bit 0: 12-bit), camera x and y (signed, times 16), the BMP's length
// (u16), then the BMP and the texture set.
Bytes ModelInput(u8 selector, u8 depth, u8 cameraX, u8 cameraY, const Bytes& bmp, const Bytes& set)
{
    const Bytes options = {selector,
                           depth,
                           cameraX,
                           cameraY,
                           static_cast<u8>(bmp.size() & 0xFF),
                           static_cast<u8>(bmp.size() >> 8)};
    return Cat(Cat(options, bmp), set);
}

SModelVertexDesc ModelVertex(i16 x, i16 y, i16 z, u8 u, u8 v)
{
    SModelVertexDesc d;
    d.x = x;
    d.y = y;
    d.z = z;
    d.u = u;
    d.v = v;
    return d;
}

void ModelSeeds(const fs::path& dir)
{
    Bytes texels(64);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = static_cast<u8>(i % 4);
    const Bytes bmp = BmpFile(8, 8, texels, {0, 0xFF0000, 0x00FF00, 0x0000FF}, 4);
    SModelPartDesc part;
    // A textured quad across the left edge of the box, a flat triangle, a
    // back face and a quad far off to the right, at two depths.
    part.vertices = {ModelVertex(-160, -40, 256, 0, 0), ModelVertex(-160, 40, 256, 0, 8),
                     ModelVertex(-100, 40, 256, 8, 8),  ModelVertex(-100, -40, 256, 8, 0),
                     ModelVertex(0, 0, 512, 0, 0),      ModelVertex(0, 60, 512, 0, 0),
                     ModelVertex(60, 0, 512, 0, 0),     ModelVertex(140, 150, 256, 0, 0),
                     ModelVertex(140, 200, 256, 0, 0),  ModelVertex(300, 200, 256, 0, 0)};
    part.polygons = {
        {0, 0, {0, 1, 2, 3}}, {0xF80, -1, {4, 5, 6}}, {0x0F0, -1, {4, 6, 5}}, {0x00F, -1, {7, 8, 9}}};
    SModelPartDesc other = part;
    other.selector = 1;
    other.minX = -100;
    other.maxX = 100;
    other.polygons[0].texture = 1;  // an empty texture: the part is left out
    const Bytes set = TextureSetFile({"tex.bmp", ""}, {part, other});
    Put(dir, "textured-and-flat", ModelInput(0, 0, 0, 0, bmp, set));
    Put(dir, "camera-moved-12bit", ModelInput(1, 1, 0xFC, 0x03, bmp, set));
    Put(dir, "no-texture-file", ModelInput(0, 0, 0, 0, {}, set));
    Bytes cut = set;
    cut.resize(cut.size() - 6);
    Put(dir, "short", ModelInput(0, 0, 0, 0, bmp, cut));
}

void TransitionMaskSeeds(const fs::path& dir)
{
    Put(dir, "wipe-white", Cat({11, 9, 3, 1, 8, 10}, DiagonalWipeMask(12, 10)));
    Put(dir, "toward-white-12bit-live", Cat({7, 7, 0x80 | 0x40 | 5, 2, 4, 6}, DiagonalWipeMask(8, 8)));
    Put(dir, "halved-held-single",
        Cat({15, 3, 0x20 | 0, 3, 3, 8},
            TransitionMaskFile(16, 4, [](u32 x, u32) { return static_cast<u8>(x * 3); })));
    Bytes cut = DiagonalWipeMask(10, 10);
    cut.pop_back();
    Put(dir, "short", Cat({9, 9, 1, 1, 4, 4}, cut));
    Put(dir, "absent", {3, 3, 2, 1, 4, 4});
}

// A w x h picture of `components` bytes a pixel: crossing ramps with a hard
// edged square in the middle, so both smooth and sharp blocks are coded.
Bytes JpegTestPixels(u32 w, u32 h, u32 components)
{
    Bytes pixels;
    for (u32 y = 0; y < h; ++y)
        for (u32 x = 0; x < w; ++x)
        {
            const bool inside = x * 4 >= w && x * 4 < w * 3 && y * 4 >= h && y * 4 < h * 3;
            for (u32 c = 0; c < components; ++c)
                pixels.push_back(inside ? static_cast<u8>(230 - 90 * c)
                                        : static_cast<u8>((x * 255 / w) * (c + 1) / 3 + y * 40 / h));
        }
    return pixels;
}

Bytes JpegSeed(u32 w, u32 h, u32 components, const SJpegOptions& options)
{
    const Bytes file =
        WriteJpeg(JpegTestPixels(w, h, components).data(), w, h, static_cast<int>(components), options);
    if (file.empty())
    {
        std::fprintf(stderr, "mkseeds: the JPEG writer refused a %ux%u picture\n", w, h);
        g_failed = true;
    }
    return file;
}

// DIR/jpeg/: our JPEG pictures. Options: the buffer's size / 256, the
// palette's size - 8 (mod 249).
void JpegSeeds(const fs::path& dir)
{
    SJpegOptions plain;
    Put(dir, "colour", Cat({2, 248}, JpegSeed(24, 16, 3, plain)));
    Put(dir, "grey-8-colours", Cat({1, 0}, JpegSeed(16, 8, 1, plain)));
    SJpegOptions progressive;
    progressive.progressive = true;
    Put(dir, "progressive", Cat({4, 92}, JpegSeed(40, 24, 3, progressive)));
    SJpegOptions arithmetic;
    arithmetic.arithmetic = true;
    Put(dir, "arithmetic-odd-size", Cat({1, 248}, JpegSeed(17, 9, 3, arithmetic)));
    SJpegOptions restarts;
    restarts.restartRows = 1;
    restarts.fullChroma = true;
    restarts.quality = 100;
    Put(dir, "restarts-full-chroma", Cat({4, 30}, JpegSeed(32, 32, 3, restarts)));
    SJpegOptions greyProgressive = progressive;
    greyProgressive.quality = 40;
    Put(dir, "grey-progressive", Cat({2, 248}, JpegSeed(20, 20, 1, greyProgressive)));
    Put(dir, "cmyk", Cat({1, 248}, JpegSeed(8, 8, 4, plain)));
    SJpegOptions manyScans;
    manyScans.scanPerCoefficient = true;
    Put(dir, "grey-128-scans", Cat({1, 248}, JpegSeed(16, 16, 1, manyScans)));
    Put(dir, "colour-380-scans", Cat({1, 248}, JpegSeed(16, 16, 3, manyScans)));
    Bytes cut = JpegSeed(24, 16, 3, plain);
    cut.resize(cut.size() * 3 / 4);
    Put(dir, "truncated", Cat({2, 248}, cut));
    Put(dir, "buffer-short", Cat({1, 248}, JpegSeed(24, 16, 3, plain)));
    Put(dir, "splash-too-big", Cat({255, 248}, MakeSplashPicture()));
}

int main(int argc, char** argv)
{
    if (AnswerHelp(argc, argv, kUsage))
        return 0;
    if (argc != 2)
    {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const fs::path dir = argv[1];
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path() / "zarnix-seeds-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
    {
        std::fprintf(stderr, "mkseeds: cannot make a scratch folder\n");
        return 1;
    }
    const fs::path scratch = pattern;
    PictureSeeds(dir / "picture");
    SettingsSeeds(dir / "settingsfile", scratch);
    HiscoreSeeds(dir / "hiscores");
    RecordSeeds(dir / "recordbyname");
    SpriteSeeds(dir / "spriterecord");
    ProfileSeeds(dir / "profile", scratch);
    SceneSeeds(dir / "scene");
    WeaponSeeds(dir / "weapons");
    GameScreenSeeds(dir / "gamescreen");
    LevelSeeds(dir / "level");
    GroundActorSeeds(dir / "groundactors");
    GroundStructureSeeds(dir / "groundstructure");
    WaveSeeds(dir / "waves");
    BossSeeds(dir / "bosses");
    MenuControlSeeds(dir / "menucontrols");
    MenuPageSeeds(dir / "menupage");
    MenuScreenSeeds(dir / "menuscreen");
    MenuPictureSeeds(dir / "menupicture");
    GameSoundsSeeds(dir / "gamesounds");
    PlayerShipSeeds(dir / "playership");
    TransitionMaskSeeds(dir / "transitionmask");
    JpegSeeds(dir / "jpeg");
    ModelSeeds(dir / "model");
    RecordFileSeeds(dir / "recordfile");
    TrajectorySeeds(dir / "trajectory");
    WavLoadSeeds(dir / "wavload");
    KeyScriptSeeds(dir / "keyscript");
    ModLoadSeeds(dir / "modload");
    PakDirSeeds(dir / "pakdir");
    FontSeeds(dir / "font");
    ExplosionSeeds(dir / "explosion");
    LocStringsSeeds(dir / "locstrings");
    PanelSeeds(dir / "panel");
    GraphicsDataSeeds(dir / "graphicsdata");
    GenericActorSeeds(dir / "genericactors");
    LongSeeds(dir);
    fs::remove_all(scratch, ec);
    if (g_failed)
        return 1;
    std::printf("mkseeds: wrote the seeds in %s\n", dir.c_str());
    return 0;
}

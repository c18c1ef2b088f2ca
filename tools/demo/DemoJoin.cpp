/*
 * Joins the game's own records and levels 0, 1 and 2 into the shared files, and gathers every file
 * of the demo's game as package entries. Parts() builds each part's lists, in the same order as
 * EPart and kBlocks. JoinParts puts each part's tiles behind the tiles before them and shifts
 * their palette numbers to match, then passes each list to Join, which checks it against the
 * part's block in DemoIds.h before appending it. FirstTile joins only the tiles, up to the part
 * asked for. MakeDemoGame writes each shared file once, adds the levels' maps and models, and
 * copies levels 0..2 into the repeat slots last.
 */
#include "tools/demo/DemoJoin.h"

#include "tools/demo/DemoGame.h"
#include "tools/demo/DemoIds.h"
#include "tools/demo/DemoLayout.h"
#include "tools/demo/DemoModel.h"
#include "tools/demo/DemoScene.h"
#include "tools/demo/DemoSea.h"
#include "tools/demo/DemoShaft.h"
#include "tools/demo/DemoTown.h"
#include "tools/writers/ExplosionWriters.h"
#include "tools/writers/SceneWriters.h"
#include "tools/writers/TemplateWriters.h"
#include "tools/writers/WeaponWriter.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace
{
// Bit 7 of a tile's attribute byte; bits 0-6 hold its palette number.
constexpr u8 kSeeThrough = 0x80;

// The parts in the order their blocks follow each other in every shared
// file (DemoIds.h): the game's own records, level 0, level 1, level 2.
enum EPart
{
    kGamePart,
    kShaftPart,
    kTownPart,
    kSeaPart,
    kPartCount
};
constexpr const char* kPartNames[kPartCount] = {"the game's own records", "level 0", "level 1", "level 2"};
// Indexed by EPart, so each entry must line up with the list Parts() returns.
constexpr SDemoBlocks kBlocks[kPartCount] = {kDemoGameBlocks, kDemoShaftBlocks, kDemoTownBlocks,
                                             kDemoSeaBlocks};

// Each call builds every part anew, so FirstTile and JoinParts each work on their own copies.
std::vector<SDemoPart> Parts()
{
    return {DemoGamePart(), DemoShaftPart(), DemoTownPart(), DemoSeaPart()};
}

// Appends a part's list to the joined one; fails when the list does not
// fill the part's block, or the block does not start where the list stands.
template <typename T>
bool Join(std::vector<T>* joined, std::vector<T> mine, SDemoBlock block, const char* file, int part,
          std::string* error)
{
    // A part with no records for a file and an empty block passes wherever the joined list stands.
    // For example, level 0's empty bonus block {0, 0} comes after the game's 7 pick-ups, and it
    // must not be checked against that count of 7.
    const bool none = mine.empty() && block.first == block.end;
    // Level 1's pick-up block {7, 15} passes only with 7 records already joined and 8 in its list.
    if (!none && (block.first != static_cast<int>(joined->size()) ||
                  block.end - block.first != static_cast<int>(mine.size())))
    {
        // snprintf cuts a longer message at 159 characters.
        char why[160];
        std::snprintf(why, sizeof why,
                      "%s in %s: %zu records where its block (DemoIds.h) holds %d from id %d, "
                      "with %zu records before it",
                      kPartNames[part], file, mine.size(), block.end - block.first, block.first,
                      joined->size());
        *error = why;
        return false;
    }
    for (T& record : mine)
        joined->push_back(std::move(record));
    return true;
}

// Every part's records, block after block.
struct SJoined
{
    std::vector<TilePixels> tiles;
    std::vector<u8> tileAttributes;
    std::vector<std::array<u16, 16>> tilePalettes;
    std::vector<i16> firstTiles;  // a part's first tile
    // Starts with the explosion frame sets, so the game part's block begins behind them, at
    // kDemoShip.
    std::vector<SFrameSetDesc> frameSets = DemoExplosionFrames();
    std::vector<SShipTemplateDesc> ships;
    std::vector<std::vector<u8>> bonuses;
    std::vector<SBossRecordDesc> bosses;
    std::vector<std::vector<u8>> templates;
    std::vector<STrajDesc> paths;
};

// A part's tiles go behind the tiles before them, their palettes behind
// the palettes before them.
void JoinTiles(SJoined* joined, SDemoPart* part)
{
    // Recorded before this part's tiles are pushed, so it is the number of the part's first tile.
    joined->firstTiles.push_back(static_cast<i16>(joined->tiles.size()));
    const u8 firstPalette = static_cast<u8>(joined->tilePalettes.size());
    for (size_t i = 0; i < part->tiles.size(); ++i)
    {
        const u8 attribute = part->tileAttributes[i];
        joined->tiles.push_back(part->tiles[i]);
        // Keeps the see-through bit and adds the count of palettes joined before this part to the
        // palette bits. For example, attribute 0x81 after 2 earlier palettes becomes 0x83. Each
        // tile needs an attribute at the same index.
        joined->tileAttributes.push_back(
            static_cast<u8>((attribute & kSeeThrough) | ((attribute & ~kSeeThrough) + firstPalette)));
    }
    for (const std::array<u16, 16>& palette : part->tilePalettes)
        joined->tilePalettes.push_back(palette);
}

// Joins the tiles of the parts up to and including `part`, and none of their other lists.
i16 FirstTile(EPart part)
{
    SJoined joined;
    std::vector<SDemoPart> parts = Parts();
    for (int p = 0; p <= part; ++p)
        JoinTiles(&joined, &parts[static_cast<size_t>(p)]);
    return joined.firstTiles[static_cast<size_t>(part)];
}

// Stops at the first list that does not fill its block and leaves *error set. The lists joined
// before it stay in *joined.
bool JoinParts(SJoined* joined, std::string* error)
{
    std::vector<SDemoPart> parts = Parts();
    for (int p = 0; p < kPartCount; ++p)
    {
        SDemoPart& part = parts[static_cast<size_t>(p)];
        const SDemoBlocks& b = kBlocks[p];
        JoinTiles(joined, &part);
        // The part's lists are moved out; the local parts vector is not used afterwards.
        if (!Join(&joined->frameSets, std::move(part.frameSets), b.frameSets, "a001.dat", p, error) ||
            !Join(&joined->ships, std::move(part.ships), b.ships, "flyingships.dat", p, error) ||
            !Join(&joined->bonuses, std::move(part.bonuses), b.bonuses, "bonusy.dat", p, error) ||
            !Join(&joined->bosses, std::move(part.bosses), b.bosses, "bossy.dat", p, error) ||
            !Join(&joined->templates, std::move(part.templates), b.templates, "stw_templates.dat", p,
                  error) ||
            !Join(&joined->paths, std::move(part.paths), b.paths, "trajectories.dat", p, error))
            return false;
    }
    return true;
}

void Append(std::vector<DemoEntry>* entries, std::vector<DemoEntry> more)
{
    for (DemoEntry& e : more)
        entries->push_back(std::move(e));
}

// Levels 3..7 are levels 0..2 again (n % 3): their level files, their
// layers and their models (the models' textures are shared by name).
void AddLevelRepeats(std::vector<DemoEntry>* entries)
{
    for (int level = kDemoOwnLevels; level < kDemoLevelSlots; ++level)
    {
        // With three own levels, level 5 takes level 2's files.
        const int source = level % kDemoOwnLevels;
        const std::string names[3][2] = {{DemoLevelFileName("lvl", source), DemoLevelFileName("lvl", level)},
                                         {DemoLevelFileName("lls", source), DemoLevelFileName("lls", level)},
                                         {DemoModelFileName(source), DemoModelFileName(level)}};
        for (const auto& pair : names)
        {
            auto found = std::find_if(entries->begin(), entries->end(),
                                      [&](const DemoEntry& e) { return e.first == pair[0]; });
            // A source file with no entry gives no copy; the copy carries the same bytes under the
            // level's own name.
            if (found != entries->end())
                entries->emplace_back(pair[1], found->second);
        }
    }
}
}  // namespace

u8 DemoTileAttribute(const TilePixels& tile, u8 palette)
{
    // Any pixel 0 means the tiles behind show through it.
    const bool gaps = std::find(tile.begin(), tile.end(), u8{0}) != tile.end();
    return static_cast<u8>(palette | (gaps ? kSeeThrough : 0));
}

SDemoPart DemoBossLevelPart(const std::vector<TilePixels>& tiles, const std::array<u16, 16>& palette,
                            std::vector<SFrameSetDesc> frameSets, std::vector<SShipTemplateDesc> ships,
                            const std::vector<SBonusDesc>& bonuses, std::vector<SBossRecordDesc> bosses,
                            std::vector<std::vector<u8>> templates, std::vector<STrajDesc> paths)
{
    SDemoPart part;
    part.tiles = tiles;
    // Every tile uses the part's own palette 0; JoinTiles later shifts it to the palette's place
    // in the shared set.
    for (const TilePixels& tile : tiles)
        part.tileAttributes.push_back(DemoTileAttribute(tile, 0));
    part.tilePalettes = {palette};
    part.frameSets = std::move(frameSets);
    part.ships = std::move(ships);
    for (const SBonusDesc& bonus : bonuses)
        part.bonuses.push_back(BonusRecordBytes(bonus));
    part.bosses = std::move(bosses);
    part.templates = std::move(templates);
    part.paths = std::move(paths);
    return part;
}

std::string DemoLevelFileName(const char* kind, int level)
{
    char name[32];
    // "lvl" with level 2 and the prefix "tdemo" gives "tdemo.lvl002.dat".
    std::snprintf(name, sizeof name, "%s.%s%03d.dat", kDemoLevelNppPrefix, kind, level);
    return name;
}

std::string DemoModelFileName(int level)
{
    char name[32];
    // Level 4 gives "tdemo_s4.dat".
    std::snprintf(name, sizeof name, "tdemo_s%d.dat", level);
    return name;
}

i16 DemoTownFirstTile()
{
    // Joins the game's, level 0's and level 1's tiles, and returns where level 1's start.
    return FirstTile(kTownPart);
}

i16 DemoSeaFirstTile()
{
    return FirstTile(kSeaPart);
}

// In the order the package has always held them, so that its bytes stay the
// same: the game bank and the paths with the scene's other files, the shared
// scene (its tile set), level 0's maps, the shared templates, level 0's
// model, the maps of levels 1 and 2, their models, and the repeats of levels
// 0..2.
std::vector<DemoEntry> MakeDemoGame(std::string* error)
{
    SJoined joined;
    // On failure no entries are returned, and *error says which part and which file.
    if (!JoinParts(&joined, error))
        return {};
    char bank[16];
    // The bank number is padded to three digits.
    std::snprintf(bank, sizeof bank, "a%03d.dat", kDemoGameBank);
    std::vector<DemoEntry> entries = {{bank, SpriteBankFile(joined.frameSets)},
                                      {"trajectories.dat", TrajectoryFile(joined.paths)},
                                      {"menu_trajs.dat", TrajectoryFile(DemoMenuPaths())},
                                      {"wybuchy.dat", ExplosionTemplateFile(DemoExplosionTemplates())}};
    SSceneDesc scene = DemoGameSceneDesc();
    // The scene's tile set is replaced with the joined tiles of every part, with their shifted
    // attributes and all their palettes.
    scene.tiles = TileSetFiles(joined.tiles, joined.tileAttributes, joined.tilePalettes);
    Append(&entries, SceneFiles(scene, kDemoLevelNpsPrefix, kDemoLevelNppPrefix));
    Append(&entries, DemoShaftMaps());
    entries.emplace_back("flyingships.dat", ShipTemplateFile(joined.ships));
    entries.emplace_back("tware_weaps.dat", WeaponFile(DemoWeapons()));
    entries.emplace_back("bonusy.dat", RawTemplateFile(joined.bonuses));
    entries.emplace_back("bossy.dat", BossFile(joined.bosses));
    entries.emplace_back("stw_templates.dat", RawTemplateFile(joined.templates));
    Append(&entries, DemoShaftModel());
    // Levels 1 and 2 draw their maps with tile numbers offset by their first tile in the shared
    // set.
    Append(&entries, DemoTownMaps(joined.firstTiles[kTownPart]));
    Append(&entries, DemoSeaMaps(joined.firstTiles[kSeaPart]));
    Append(&entries, DemoTownModel());
    Append(&entries, DemoSeaModel());
    // Must come after every level's own entries, since it copies entries that are already in the
    // list.
    AddLevelRepeats(&entries);
    return entries;
}

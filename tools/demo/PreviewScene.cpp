#include "tools/demo/PreviewScene.h"

#include "tools/writers/LevelWriter.h"
#include "tools/writers/MenuPageWriter.h"

#include <array>
#include <cstdio>
#include <string>
#include <utility>

namespace
{
// A tile of 8 x 8 pixels from a rule on (x, y) giving the colour index.
template <typename Rule> TilePixels Tile(Rule rule)
{
    TilePixels tile{};
    for (size_t i = 0; i < tile.size(); ++i)
        tile[i] = static_cast<u8>(rule(static_cast<int>(i % 8), static_cast<int>(i / 8)) & 15);
    return tile;
}

STileSetFiles PreviewTiles()
{
    const std::vector<TilePixels> tiles = {
        Tile([](int, int) { return 1; }),                          // plain
        Tile([](int x, int y) { return ((x ^ y) & 4) ? 2 : 1; }),  // checks
        Tile([](int, int y) { return y < 4 ? 3 : 1; }),            // a band
        Tile([](int x, int y) { return x == y ? 4 : 0; }),         // a see-through diagonal
    };
    const std::vector<u8> attributes = {0, 0, 0, 0x80};  // the last one has see-through pixels
    // Dark blues with a light line colour.
    const std::array<u16, 16> palette = {0, 0x0866, 0x10AA, 0x18EE, 0xAD7F};
    return TileSetFiles(tiles, attributes, {palette});
}
}  // namespace

SSceneDesc PreviewSceneDesc()
{
    SSceneDesc scene;
    scene.palette[1] = 0x8410;  // smoke
    scene.palette[2] = 0xFB00;  // flame
    scene.palette[3] = 0xFFE0;  // hot
    scene.palette[4] = 0xFFFF;  // white
    scene.tiles = PreviewTiles();
    return scene;
}

namespace
{
// The scene files and level files 0 .. levelCount - 1, each holding level.
std::vector<DemoEntry> SceneWithLevels(const std::string& npsPrefix, const std::string& nppPrefix,
                                       int levelCount, const std::vector<u8>& level)
{
    std::vector<DemoEntry> entries = SceneFiles(PreviewSceneDesc(), npsPrefix, nppPrefix);
    for (int n = 0; n < levelCount; ++n)
    {
        char name[24];
        std::snprintf(name, sizeof name, ".lvl%03d.dat", n);
        entries.emplace_back(nppPrefix + name, level);
    }
    return entries;
}
}  // namespace

std::vector<DemoEntry> MakeSceneWithLevels(const std::string& npsPrefix, const std::string& nppPrefix,
                                           int levelCount)
{
    return SceneWithLevels(npsPrefix, nppPrefix, levelCount, LevelFile(SLevelHeaderDesc(), {}));
}

std::vector<DemoEntry> MakePreviewScene()
{
    return SceneWithLevels(kPreviewScenePrefix, kPreviewScenePrefix, 1, std::vector<u8>(4, 0));
}

std::vector<DemoEntry> MakeDemoMenuScene()
{
    // The preview's tiles and palette in the menu's own scene head, and one
    // empty page (id 0) that every end-of-game entry names.
    const SSceneDesc desc = PreviewSceneDesc();
    SMenuSceneDesc menu;
    menu.paletteA = desc.palette;
    menu.paletteB = desc.palette;
    menu.pageIds = {0};
    std::vector<DemoEntry> entries;
    for (DemoEntry& e : SceneFiles(desc, "menu", "menu"))
        if (e.first != "menu.npp" && e.first != "menu.nps")
            entries.push_back(std::move(e));
    entries.emplace_back("menu.npp", MenuSceneNppBytes(menu));
    entries.emplace_back("menu.nps", MenuSceneNpsBytes(0, 0));
    entries.emplace_back("menu.lvl000.dat", MenuPageFileBytes(SMenuPageDesc()));
    return entries;
}

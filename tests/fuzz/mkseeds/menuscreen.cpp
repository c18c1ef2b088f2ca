// The menu screen target's seeds (DIR/menuscreen/): menu data sets. An
// option byte (bits 0-1 the first page, bit 2 12-bit colour, bits 3-7 the
// pointer's places), a key script as the menu page's, then each file behind
// its u32 length: the scene head, the scene's kept word, the paths, the fonts,
// the animation parameters, then each page file and its layer file.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/demo/DemoFonts.h"
#include "tools/demo/DemoMenu.h"
#include "tools/demo/DemoScene.h"
#include "tools/writers/ByteWriter.h"
#include "tools/writers/FontWriter.h"
#include "tools/writers/MenuPageWriter.h"

#include <cstdio>
#include <string>
#include <utility>

namespace
{
Bytes MenuScreenInput(u8 options, u32 script, const std::vector<Bytes>& files)
{
    return CByteWriter().U8(options).U32(script).Bytes(LengthPrefixed(files)).Take();
}
}  // namespace

void MenuScreenSeeds(CSeedFolder& out)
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
    out.Put("demo", MenuScreenInput(0x28, kConfirm, files));
    out.Put("demo-12bit-options", MenuScreenInput(0x55, kDownConfirm, files));

    // Two pages, the second without layers, and every end of a game on the
    // second page.
    SMenuSceneDesc two;
    two.pageIds = {kDemoMenuMain, kDemoMenuOptions};
    for (u16& id : two.menuPages)
        id = kDemoMenuOptions;
    std::vector<Bytes> twoFiles = files;
    twoFiles[0] = MenuSceneNppBytes(two);
    twoFiles.resize(5 + 3);
    out.Put("two-pages", MenuScreenInput(0x01, kEveryKey, twoFiles));

    // A page count past the pages there are: refused.
    std::vector<Bytes> cut = files;
    cut.resize(5 + 2);
    out.Put("missing-pages", MenuScreenInput(0x02, kNone, cut));
}

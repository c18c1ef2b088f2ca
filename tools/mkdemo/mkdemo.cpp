// Builds the demo data folder: "data.pak" holding data of our own making.
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "host/CommandLine.h"
#include "tools/demo/DemoAudio.h"
#include "tools/demo/DemoFonts.h"
#include "tools/demo/DemoHud.h"
#include "tools/demo/DemoJoin.h"
#include "tools/demo/DemoLoadingPicture.h"
#include "tools/demo/DemoMask.h"
#include "tools/demo/DemoMenu.h"
#include "tools/demo/DemoPanels.h"
#include "tools/demo/DemoStrings.h"
#include "tools/demo/PreviewScene.h"
#include "tools/writers/FontWriter.h"
#include "tools/writers/PakWriter.h"
#include "tools/writers/PanelWriter.h"
#include "tools/writers/PicWriter.h"

namespace
{
constexpr const char* kUsage = "usage: mkdemo DIR\n"
                               "       mkdemo --help\n";

using Entry = std::pair<std::string, std::vector<u8>>;

// "panels.dat" (the demo's own panels and the head-up display's 0-8) and the
// display's sprite bank.
void AddPanelsAndHud(std::vector<Entry>* entries)
{
    std::vector<SPanelDesc> panels = DemoPanels();
    for (SPanelDesc& panel : DemoHudPanels())
        panels.push_back(std::move(panel));
    entries->emplace_back("panels.dat", PanelFile(panels));
    for (DemoEntry& e : MakeDemoHud())
        entries->push_back(std::move(e));
}

// Empty when a part of the data cannot be made (error says why).
std::vector<Entry> DemoEntries(std::string* error)
{
    std::vector<Entry> entries;
    entries.emplace_back("loading.pic", WritePic(MakeLoadingPicture()));
    entries.emplace_back("mask1.raw", DiagonalWipeMask());
    for (DemoEntry& e : MakeDemoAudio())
        entries.push_back(std::move(e));
    // The game's levels and the files they share, joined in one place.
    std::vector<Entry> game = MakeDemoGame(error);
    if (game.empty())
        return {};
    for (Entry& e : game)
        entries.push_back(std::move(e));
    for (DemoEntry& e : MakeDemoMenu())
        entries.push_back(std::move(e));
    for (DemoEntry& e : MakePreviewScene())
        entries.push_back(std::move(e));
    // The game's fonts: small, then large; the menus' the other way round.
    entries.emplace_back("fonts.dat", DemoGameFonts());
    entries.emplace_back("menu_fonts.dat", DemoMenuFonts());
    AddPanelsAndHud(&entries);
    std::vector<Entry> texts = MakeDemoStrings(error);
    if (texts.empty())
        return {};
    for (Entry& e : texts)
        entries.push_back(std::move(e));
    return entries;
}
}  // namespace

int main(int argc, char** argv)
{
    if (AnswerHelp(argc, argv, kUsage))
        return 0;
    if (argc != 2)
    {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec)
    {
        std::fprintf(stderr, "mkdemo: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    CPakWriter pak;
    std::string error;
    const std::vector<Entry> entries = DemoEntries(&error);
    if (entries.empty())
    {
        std::fprintf(stderr, "mkdemo: %s\n", error.c_str());
        return 1;
    }
    for (const Entry& e : entries)
    {
        // Packed with method 2, so every run of the demo goes through the decoder.
        if (!pak.Add(e.first, e.second, 2, &error))
        {
            std::fprintf(stderr, "mkdemo: %s: %s\n", e.first.c_str(), error.c_str());
            return 1;
        }
    }
    if (!pak.WriteFile(dir + "/data.pak", &error))
    {
        std::fprintf(stderr, "mkdemo: %s\n", error.c_str());
        return 1;
    }
    std::printf("mkdemo: wrote %s/data.pak (%zu entries)\n", dir.c_str(), pak.Count());
    return 0;
}

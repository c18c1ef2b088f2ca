// The settings file target's seeds: "game.cfg" as the game saves it, with
// the game's options at their defaults and changed, and the engine's
// settings alone.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "app/CApplication.h"
#include "engine/CPakFile.h"
#include "engine/CSettings.h"
#include "engine/DataFolder.h"
#include "frontend/CGameOptions.h"
#include "tools/writers/PakWriter.h"

#include <filesystem>

namespace
{
// "game.cfg" as our saver writes it, for the game's options or the engine's
// settings alone.
Bytes SavedSettings(CSeedFolder& out, CSettings& settings)
{
    const std::filesystem::path& scratch = out.Scratch();
    SetDataFolder(scratch.string());
    CPakWriter pak;
    pak.Add("none", {0}, 0, nullptr);
    CApplication app;
    app.package = new CPakFile(nullptr);
    if (!pak.WriteFile((scratch / "data.pak").string(), nullptr) || !app.package->Open(&app) ||
        !settings.Save(&app))
    {
        out.Fail("cannot save settings in " + scratch.string());
        return {};
    }
    return ReadFile(scratch / "game.cfg");
}
}  // namespace

void SettingsFileSeeds(CSeedFolder& out)
{
    CGameOptions defaults;
    out.Put("defaults.cfg", SavedSettings(out, defaults));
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
    out.Put("custom.cfg", SavedSettings(out, custom));
    CSettings base;
    base.language = 0;
    out.Put("engine-only.cfg", SavedSettings(out, base));
}

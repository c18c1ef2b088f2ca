// The string table target's seeds: the demo's tables and templates; a small
// two-language table with templates of every shape; a table with no
// languages; a cut one.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/demo/DemoStrings.h"
#include "tools/writers/ByteWriter.h"
#include "tools/writers/StringTableWriter.h"

#include <string>

namespace
{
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
}  // namespace

void LocStringsSeeds(CSeedFolder& out)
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
    out.Put("demo", LocStringsInput(menu, game, templates));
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
    out.Put("small", LocStringsInput(small, small, TextTemplateFile({plain, boxed, missing})));
    SStringTableDesc none;
    Bytes noLanguages;
    StringTableFile(none, &noLanguages, &error);
    out.Put("nolanguages", LocStringsInput(noLanguages, small, {}));
    Bytes cut = small;
    cut.resize(cut.size() - 6);
    out.Put("cut", LocStringsInput(cut, cut, TextTemplateFile({boxed})));
}

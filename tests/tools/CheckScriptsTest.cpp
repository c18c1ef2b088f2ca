// The layer and style gates of ./check, run on small trees that are no git
// work tree (as a source archive is): they list the files themselves, find
// what is wrong in them, and fail when they find nothing to look at.
#include "platform/Process.h"

#include <gtest/gtest.h>

#include "tests/support/TempDataFolder.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

struct SFile
{
    const char* path;
    const char* text;
};

struct SCase
{
    const char* name;
    const char* script;  // under scripts/
    std::vector<SFile> files;
    int status;
    std::vector<const char*> said;  // lines the script's output must hold
};

// A tree holding the gates, the format rules and the given files; no .git.
bool MakeTree(const fs::path& top, const std::vector<SFile>& files)
{
    const fs::path source = ZARNIX_SOURCE_DIR;
    std::error_code ec;
    fs::create_directories(top / "scripts", ec);
    for (const char* script : {"check-layers.sh", "check-style.sh", "tree-files.sh"})
        fs::copy_file(source / "scripts" / script, top / "scripts" / script, ec);
    for (const char* rules : {".clang-format", ".clang-tidy"})
        fs::copy_file(source / rules, top / rules, ec);
    for (const SFile& f : files)
    {
        fs::create_directories((top / f.path).parent_path(), ec);
        std::string text = f.text;
        const size_t at = text.find("@TOP@");
        if (at != std::string::npos)
            text.replace(at, 5, top.string());
        std::ofstream(top / f.path) << text;
    }
    return !ec;
}

// What clang-tidy needs to read the tree's one source file.
const SFile kCompileCommands = {
    "build/compile_commands.json",
    "[{\"directory\": \"@TOP@\", \"file\": \"engine/Add.cpp\", \"command\": \"c++ "
    "-std=c++17 -c engine/Add.cpp\"}]\n"};

TEST(CheckScripts, LookAtTheTreeWithoutGit)
{
    const std::vector<SCase> cases = {
        {"a clean tree",
         "check-layers.sh",
         {{"engine/Add.h", "int Add(int a, int b);\n"}, {"game/Use.cpp", "#include \"engine/Add.h\"\n"}},
         0,
         {"every include points down (2 files)"}},
        {"an include upwards and a system header",
         "check-layers.sh",
         {{"engine/Add.cpp", "#include \"game/Ship.h\"\n"}, {"game/Wait.cpp", "#include <unistd.h>\n"}},
         1,
         {"engine/Add.cpp: includes game/Ship.h, a layer engine may not use",
          "game/Wait.cpp:1:#include <unistd.h>: an operating-system header outside platform/"}},
        {"the standard library's doors to the system",
         "check-layers.sh",
         {{"engine/Heap.cpp", "#include <malloc.h>\n"},
          {"game/Wait.cpp", "#include <chrono>\n"},
          {"host/Files.cpp", "#include <filesystem>\n"}},
         1,
         {"engine/Heap.cpp:1:#include <malloc.h>: an operating-system header outside platform/",
          "game/Wait.cpp:1:#include <chrono>: an operating-system header outside platform/",
          "host/Files.cpp:1:#include <filesystem>: an operating-system header outside platform/"}},
        {"tools and tests on every layer and what they share",
         "check-layers.sh",
         {{"tools/mkdemo/Main.cpp", "#include \"tools/writers/Pak.h\"\n#include <filesystem>\n"},
          {"tests/game/ShipTest.cpp",
           "#include \"app/CApplication.h\"\n#include \"host/Loop.h\"\n#include \"headless/Driver.h\"\n"
           "#include \"tests/support/Kit.h\"\n#include <chrono>\n"}},
         0,
         {"every include points down (2 files)"}},
        {"tools and tests in each other's own folders, a tool on the test support",
         "check-layers.sh",
         {{"tools/mkdemo/Main.cpp", "#include \"tests/game/Fixture.h\"\n"},
          {"tools/zpak/Main.cpp", "#include \"tests/support/Fakes.h\"\n"},
          {"tests/game/ShipTest.cpp", "#include \"tests/tools/Fixture.h\"\n#include \"tools/zpak/Zpak.h\"\n"},
          {"tests/game/WaitTest.cpp", "#include <thread>\n"}},
         1,
         {"tools/mkdemo/Main.cpp: includes tests/game/Fixture.h, a layer tools/mkdemo may not use",
          "tools/zpak/Main.cpp: includes tests/support/Fakes.h, a layer tools/zpak may not use",
          "tests/game/ShipTest.cpp: includes tests/tools/Fixture.h, a layer tests/game may not use",
          "tests/game/ShipTest.cpp: includes tools/zpak/Zpak.h, a layer tests/game may not use",
          "tests/game/WaitTest.cpp:1:#include <thread>: an operating-system header outside platform/"}},
        {"the format writers under the demo's content",
         "check-layers.sh",
         {{"tools/writers/Font.cpp", "#include \"tools/demo/Fonts.h\"\n#include \"engine/Types.h\"\n"},
          {"tools/demo/Fonts.cpp", "#include \"tools/writers/Font.h\"\n#include \"tests/support/Kit.h\"\n"},
          {"tests/tools/FontsTest.cpp", "#include \"tools/demo/Fonts.h\"\n"}},
         1,
         {"tools/writers/Font.cpp: includes tools/demo/Fonts.h, a layer tools/writers may not use",
          "tools/demo/Fonts.cpp: includes tests/support/Kit.h, a layer tools/demo may not use"}},
        {"a folder of no layer",
         "check-layers.sh",
         {{"misc/Odd.cpp", "int odd;\n"}},
         1,
         {"misc/Odd.cpp: in misc/, a folder the layer table does not know"}},
        {"no sources", "check-layers.sh", {{"README.md", "nothing to build\n"}}, 1, {"no files to check"}},
        {"a formatted file",
         "check-style.sh",
         {{"engine/Add.cpp", "int Add(int a, int b)\n{\n    return a + b;\n}\n"}, kCompileCommands},
         0,
         {"checks every source file", "formatted and tidy-clean"}},
        {"an unformatted file",
         "check-style.sh",
         {{"engine/Add.cpp", "int Add(int a,int b){return a+b;}\n"}, kCompileCommands},
         1,
         {"Not formatted", "engine/Add.cpp"}},
        {"a member named against the rule",
         "check-style.sh",
         {{"engine/Add.cpp", "struct SBox\n{\n    int Size;\n};\n"}, kCompileCommands},
         1,
         {"clang-tidy:", "engine/Add.cpp:3:9: error: invalid case style for public member 'Size'"}},
        {"no sources", "check-style.sh", {kCompileCommands}, 1, {"no files to check"}},
        {"no build",
         "check-style.sh",
         {{"engine/Add.cpp", "int Add();\n"}},
         1,
         {"compile_commands.json is missing"}},
    };
    for (const SCase& c : cases)
    {
        CTempFolder scratch;
        const fs::path top = fs::path(scratch.Dir()) / "tree";
        ASSERT_TRUE(MakeTree(top, c.files)) << c.name;
        std::string output;
        const int status =
            RunCommand("'" + (top / "scripts" / c.script).string() + "' build 2>&1 </dev/null", &output);
        EXPECT_EQ(status, c.status) << c.script << ", " << c.name << ":\n" << output;
        for (const char* line : c.said)
            EXPECT_NE(output.find(line), std::string::npos) << c.script << ", " << c.name << ":\n" << output;
    }
}
}  // namespace

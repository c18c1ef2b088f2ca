// The layer and style gates of ./check, run on small trees, with git and
// without (as a source archive is): they list the files themselves, find what
// is wrong in them, and fail when they find nothing to look at or a file name
// they cannot read.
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

// One file of a case's tree.
struct SFile
{
    // Relative to the tree's top; it may hold spaces, newlines or bytes that are not UTF-8.
    const char* path;
    // Written as it stands, except that the first @TOP@ becomes the tree's absolute path.
    const char* text;
};

// One run of a gate script on a freshly made tree. It is aggregate-initialised in field order, so
// each case lists name, script, files, status and said, then optionally git, unsaid and hidden.
struct SCase
{
    // Shown in every failure message to tell cases apart. Two cases share "no sources" and differ
    // only by script.
    const char* name;
    const char* script;  // under scripts/, and its options before the build folder
    // Made in the tree alongside the copied scripts and rule files.
    std::vector<SFile> files;
    // The exit status the script must return.
    int status;
    std::vector<const char*> said;      // what the script's output must hold
    // Run in the tree after it is made and before the script, under kGitEnvironment. Null leaves
    // the tree without a .git folder.
    const char* git = nullptr;          // commands that make the tree a git work tree
    std::vector<const char*> unsaid{};  // what it must not
    // When set, the script runs on a PATH built by MakePathWithout.
    const char* hidden = nullptr;       // a tool the script must run without
};

// A folder of links to every program on the system's PATH folders but
// `hidden`, to run a script on a PATH that lacks that one tool.
bool MakePathWithout(const fs::path& bin, const std::string& hidden)
{
    std::error_code ec;
    fs::create_directories(bin, ec);
    // The folders are scanned in this order and an existing link is never replaced, so a name in
    // /usr/local/bin wins over the same name in /usr/bin or /bin.
    for (const char* folder : {"/usr/local/bin", "/usr/bin", "/bin"})
        for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        {
            const std::string name = e.path().filename().string();
            // The hidden name is skipped in every folder, so no link of that name can appear in
            // bin.
            if (name != hidden && !fs::exists(bin / name))
                fs::create_symlink(e.path(), bin / name, ec);
        }
    // Fails when the last filesystem call reported an error, or when something named like the
    // hidden tool still ended up in bin.
    return !ec && !fs::exists(bin / hidden);
}

// Git as the cases run it, whatever the user's own settings.
const char* const kGitEnvironment =
    "export GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null GIT_AUTHOR_NAME=t GIT_AUTHOR_EMAIL=t@t "
    "GIT_COMMITTER_NAME=t GIT_COMMITTER_EMAIL=t@t; ";
// Every file committed.
const char* const kCommitted = "git init -q && git add -A && git commit -qm start";

// A tree holding the gates, the format and tidy rules, the ignored files and
// the given files; no .git.
bool MakeTree(const fs::path& top, const std::vector<SFile>& files)
{
    // ZARNIX_SOURCE_DIR is the real source tree, so each case runs the current gate scripts and
    // rule files.
    const fs::path source = ZARNIX_SOURCE_DIR;
    std::error_code ec;
    fs::create_directories(top / "scripts", ec);
    fs::create_directories(top / "tests", ec);
    // tree-files.sh is copied with the gates. The case with system headers in quotes checks that
    // no "tree-files.sh: line" message reaches a gate's output.
    for (const char* script : {"check-layers.sh", "check-style.sh", "tree-files.sh"})
        fs::copy_file(source / "scripts" / script, top / "scripts" / script, ec);
    for (const char* rules : {".clang-format", ".clang-tidy", "tests/.clang-tidy", ".gitignore"})
        fs::copy_file(source / rules, top / rules, ec);
    for (const SFile& f : files)
    {
        fs::create_directories((top / f.path).parent_path(), ec);
        std::string text = f.text;
        // Only the first @TOP@ is replaced. kCompileCommands holds one, which turns its directory
        // into the tree's absolute path.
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
    "-std=c++17 -I. -c engine/Add.cpp\"}]\n"};

// A formatted source file, one with a public member named against the rule,
// and a test holding the same member and a division by zero.
const char* const kAdd = "int Add(int a, int b)\n{\n    return a + b;\n}\n";
const char* const kMisnamed = "struct SBox\n{\n    int Size;\n};\n";
const char* const kTestFaults = "struct SBox\n{\n    int Size;\n};\n\n"
                                "int Divide(int a)\n{\n    int zero = 0;\n    return a / zero;\n}\n";

// Every case gets its own tree and shell. A failing expectation names the script and case and
// prints the whole output.
TEST(CheckScripts, LookAtTheWholeTree)
{
    // The counts in "every include points down (N files)" are the files the layer gate read. There
    // are 2 in the clean tree, 7 where tools and tests include every layer, 3 for the tree's own
    // quoted headers, and 1 where only engine/Add.h lies outside build folders and ignored paths.
    const std::vector<SCase> cases = {
        {"a clean tree",
         "check-layers.sh",
         {{"engine/Add.h", "int Add(int a, int b);\n"}, {"game/Use.cpp", "#include \"engine/Add.h\"\n"}},
         0,
         {"every include points down (2 files)"}},
        {"an include upwards and a system header",
         "check-layers.sh",
         {{"engine/Add.cpp", "#include \"game/Ship.h\"\n"},
          {"game/Ship.h", "struct SShip;\n"},
          {"game/Wait.cpp", "#include <unistd.h>\n"}},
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
           "#include \"tests/support/Kit.h\"\n#include <chrono>\n"},
          {"tools/writers/Pak.h", "\n"},
          {"app/CApplication.h", "\n"},
          {"host/Loop.h", "\n"},
          {"headless/Driver.h", "\n"},
          {"tests/support/Kit.h", "\n"}},
         0,
         {"every include points down (7 files)"}},
        {"tools and tests in each other's own folders, a tool on the test support",
         "check-layers.sh",
         {{"tools/mkdemo/Main.cpp", "#include \"tests/game/Fixture.h\"\n"},
          {"tools/zpak/Main.cpp", "#include \"tests/support/Fakes.h\"\n"},
          {"tests/game/ShipTest.cpp", "#include \"tests/tools/Fixture.h\"\n#include \"tools/zpak/Zpak.h\"\n"},
          {"tests/game/WaitTest.cpp", "#include <thread>\n"},
          {"tests/game/Fixture.h", "\n"},
          {"tests/tools/Fixture.h", "\n"},
          {"tests/support/Fakes.h", "\n"},
          {"tools/zpak/Zpak.h", "\n"}},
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
          {"tests/tools/FontsTest.cpp", "#include \"tools/demo/Fonts.h\"\n"},
          {"tools/demo/Fonts.h", "\n"},
          {"tools/writers/Font.h", "\n"},
          {"engine/Types.h", "\n"},
          {"tests/support/Kit.h", "\n"}},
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

        // Every file name is read whole, and one that cannot be read fails.
        {"a name with a space, holding a naming fault",
         "check-style.sh",
         {{"engine/Add.cpp", kAdd}, {"engine/a b.cpp", kMisnamed}, kCompileCommands},
         1,
         {"engine/a b.cpp:3:9: error: invalid case style for public member 'Size'"}},
        {"a name git prints quoted, holding a naming fault",
         "check-style.sh",
         {{"engine/Gr\u00f6\u00dfe.cpp", kMisnamed}, kCompileCommands},
         1,
         {"engine/Gr\u00f6\u00dfe.cpp:3:9: error: invalid case style for public member 'Size'"},
         kCommitted},
        {"names that are no line of UTF-8 text",
         "check-layers.sh",
         {{"engine/a\nb.cpp", "int a;\n"}, {"engine/\xff.cpp", "int b;\n"}, {"engine/Add.cpp", "int c;\n"}},
         1,
         {"cannot check $'engine/a\\nb.cpp'", "cannot check $'engine/\\377.cpp'"},
         kCommitted},
        {"a name that is not UTF-8",
         "check-style.sh",
         {{"engine/Add.cpp", kAdd}, {"engine/\xff.cpp", kAdd}, kCompileCommands},
         1,
         {"cannot check $'engine/\\377.cpp'"}},

        // Quotes are for the tree's own headers.
        {"system headers in quotes",
         "check-layers.sh",
         {{"engine/Add.cpp", "#include \"SDL.h\"\n"},
          {"game/Wait.cpp", "#include \"unistd.h\"\n"},
          {"platform/Window.cpp", "#include\"SDL2/SDL.h\"\n"},
          {"scene/Empty.cpp", "#include \"\"\n"}},
         1,
         {"engine/Add.cpp: includes \"SDL.h\", no file of the tree",
          "game/Wait.cpp: includes \"unistd.h\", no file of the tree",
          "platform/Window.cpp: includes \"SDL2/SDL.h\", no file of the tree",
          "scene/Empty.cpp: includes \"\", no file of the tree"},
         nullptr,
         {"tree-files.sh: line"}},
        {"the tree's own headers in quotes",
         "check-layers.sh",
         {{"tests/host/WindowTest.cpp", "#include \"Kit.h\"\n#include \"tests/host/Kit.h\"\n#include "
                                        "\"../host/Kit.h\"\n"
                                        "#include \"engine/Add.h\"\n"},
          {"tests/host/Kit.h", "#include \"engine/Add.h\"\n"},
          {"engine/Add.h", "int Add(int a, int b);\n"}},
         0,
         {"every include points down (3 files)"}},

        // What the gates look at in a work tree and beside build folders.
        {"a file not yet added to git",
         "check-layers.sh",
         {{"engine/Add.h", "int Add(int a, int b);\n"},
          {"game/Ship.h", "struct SShip;\n"},
          {"engine/New.cpp", "#include \"game/Ship.h\"\n"}},
         1,
         {"engine/New.cpp: includes game/Ship.h, a layer engine may not use"},
         "git init -q && git add engine/Add.h game/Ship.h && git commit -qm start"},
        {"an unformatted file not yet added to git",
         "check-style.sh",
         {{"engine/Add.cpp", kAdd},
          {"engine/New.cpp", "int New(int a,int b){return a-b;}\n"},
          kCompileCommands},
         1,
         {"Not formatted", "engine/New.cpp"},
         "git init -q && git add engine/Add.cpp && git commit -qm start"},
        {"a source folder holding a stray CMakeCache.txt",
         "check-layers.sh",
         {{"engine/CMakeCache.txt", "\n"},
          {"engine/Add.cpp", "#include \"game/Ship.h\"\n"},
          {"game/Ship.h", "struct SShip;\n"}},
         1,
         {"engine/Add.cpp: includes game/Ship.h, a layer engine may not use"}},
        {"an in-source build and a build folder of another name",
         "check-layers.sh",
         {{"engine/Add.h", "int Add(int a, int b);\n"},
          {"CMakeCache.txt", "\n"},
          {"CMakeFiles/3.25.1/CompilerIdCXX/CMakeCXXCompilerId.cpp", "#include <unistd.h>\n"},
          {"engine/CMakeFiles/engine.dir/Odd.cpp", "#include \"game/Ship.h\"\n"},
          {"out/CMakeCache.txt", "\n"},
          {"out/CMakeFiles/Makefile.cmake", "\n"},
          {"out/host/Generated.cpp", "#include \"game/Ship.h\"\n"}},
         0,
         {"every include points down (1 files)"}},
        {"an in-source build in a git work tree, and ignored files",
         "check-layers.sh",
         {{"engine/Add.h", "int Add(int a, int b);\n"},
          {"CMakeCache.txt", "\n"},
          {"CMakeFiles/3.25.1/CompilerIdCXX/CMakeCXXCompilerId.cpp", "#include <unistd.h>\n"},
          {"build-asan/Odd.cpp", "#include \"game/Ship.h\"\n"}},
         0,
         {"every include points down (1 files)"},
         "git init -q && git add engine && git commit -qm start"},

        // clang-tidy: the tests through the bug-finding checks, a header
        // without a source of its name through one that includes it.
        {"tests through the bug-finding checks, not the naming rule",
         "check-style.sh",
         {{"tests/engine/AddTest.cpp", kTestFaults}, kCompileCommands},
         1,
         {"tests/engine/AddTest.cpp:9:14: error: Division by zero"},
         nullptr,
         {"invalid case style"}},
        {"a changed header through a source file that includes it",
         "check-style.sh --tidy-changed=HEAD",
         {{"engine/Box.h", "struct SBox\n{\n    int size;\n};\n"},
          {"engine/Use.cpp", "#include \"engine/Box.h\"\n\nSBox box;\n"},
          kCompileCommands},
         1,
         {"quick mode", "engine/Box.h:3:9: error: invalid case style for public member 'Size'"},
         "git init -q && git add -A && git commit -qm start && sed -i s/size/Size/ engine/Box.h"},
        {"a changed header through the nearest game source file that includes it, not a test nearer",
         "check-style.sh --tidy-changed=HEAD",
         {{"engine/Box.h", "struct SBox\n{\n    int size;\n};\n"},
          {"engine/Wrap.h", "#include \"engine/Box.h\"\n"},
          {"engine/Use.cpp", "#include \"engine/Wrap.h\"\n\nSBox box;\n"},
          {"tests/engine/BoxTest.cpp", "#include \"engine/Box.h\"\n\nSBox box;\n"},
          kCompileCommands},
         1,
         {"quick mode", "engine/Box.h:3:9: error: invalid case style for public member 'Size'"},
         "git init -q && git add -A && git commit -qm start && sed -i s/size/Size/ engine/Box.h"},
        {"a game file's naming fault beside a clean test file",
         "check-style.sh",
         {{"engine/Add.cpp", kMisnamed}, {"tests/engine/AddTest.cpp", kAdd}, kCompileCommands},
         1,
         {"engine/Add.cpp:3:9: error: invalid case style for public member 'Size'"}},
        {"a changed name with a space, holding a naming fault",
         "check-style.sh --tidy-changed=HEAD",
         {{"engine/Add.cpp", kAdd}, {"engine/a b.cpp", kAdd}, kCompileCommands},
         1,
         {"quick mode", "engine/a b.cpp:3:9: error: invalid case style for public member 'Size'"},
         "git init -q && git add -A && git commit -qm start && printf 'struct SBox\\n{\\n    int "
         "Size;\\n};\\n' "
         "> 'engine/a b.cpp'"},
        {"no clang-tidy",
         "check-style.sh",
         {{"engine/Add.cpp", kAdd}, kCompileCommands},
         1,
         {"clang-tidy is not installed"},
         nullptr,
         {"tidy-clean"},
         "clang-tidy"},
        {"no clang-format",
         "check-style.sh",
         {{"engine/Add.cpp", kAdd}, kCompileCommands},
         1,
         {"clang-format is not installed"},
         nullptr,
         {"tidy-clean"},
         "clang-format"},
        {"the quick mode with nothing changed",
         "check-style.sh --tidy-changed=HEAD",
         {{"engine/Add.cpp", kAdd}, kCompileCommands},
         0,
         {"quick mode", "(0 files)", "formatted and tidy-clean"},
         kCommitted,
         {"check-style.sh: line"}},
    };
    // A new CTempFolder for each case means no file or .git of one case reaches the next; it is
    // removed at the end of each pass.
    for (const SCase& c : cases)
    {
        CTempFolder scratch;
        const fs::path top = fs::path(scratch.Dir()) / "tree";
        // ASSERT ends the whole test, not just this case, when a tree cannot be made.
        ASSERT_TRUE(MakeTree(top, c.files)) << c.name;
        // Every command starts by exporting the fixed git settings and entering the tree, so git
        // and the scripts run from the tree's top whatever the user's own settings.
        const std::string inTree = kGitEnvironment + std::string("cd '") + top.string() + "' && ";
        std::string output;
        if (c.git)
        {
            // The setup commands are grouped in braces so their stderr is captured too. stdin is
            // /dev/null, so nothing waits for input. The setup must succeed, or the test stops
            // here.
            ASSERT_EQ(RunCommand(inTree + "{ " + c.git + "; } 2>&1 </dev/null", &output), 0)
                << c.name << ":\n"
                << output;
        }
        // Cleared so that the setup's output cannot satisfy the script's said lines.
        output.clear();
        std::string path;
        if (c.hidden)
        {
            const fs::path bin = fs::path(scratch.Dir()) / "bin";
            ASSERT_TRUE(MakePathWithout(bin, c.hidden)) << c.name;
            // This PATH assignment prefixes only the script's command, so the git setup above ran
            // with the normal PATH.
            path = "PATH='" + bin.string() + "' ";
        }
        const int status =
            RunCommand(inTree + path + "scripts/" + c.script + " build 2>&1 </dev/null", &output);
        EXPECT_EQ(status, c.status) << c.script << ", " << c.name << ":\n" << output;
        // Each said line must appear somewhere in the output as a substring, in any order, and
        // each unsaid line must appear nowhere in it.
        for (const char* line : c.said)
            EXPECT_NE(output.find(line), std::string::npos) << c.script << ", " << c.name << ":\n" << output;
        for (const char* line : c.unsaid)
            EXPECT_EQ(output.find(line), std::string::npos) << c.script << ", " << c.name << ":\n" << output;
    }
}
}  // namespace

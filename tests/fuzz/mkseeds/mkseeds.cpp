// Writes the seed inputs of every fuzz target, one folder a target named
// after it (DIR/picture/, DIR/scene/, DIR/level/, ...; tests/fuzz/corpus/ in
// the source tree holds exactly this output). Each target's seeds are written
// by its own writer (SeedWriters.h); a writer that fails, or writes nothing,
// fails the run.
#include "host/CommandLine.h"
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
namespace fs = std::filesystem;

constexpr const char* kUsage = "usage: mkseeds DIR\n"
                               "       mkseeds --help\n";

// Runs every writer into DIR/NAME/; false if any failed or wrote nothing.
bool WriteAll(const fs::path& dir, const fs::path& scratch)
{
    bool ok = true;
    for (const SSeedWriter& writer : kSeedWriters)
    {
        CSeedFolder folder(dir / writer.target, scratch);
        writer.write(folder);
        if (!folder.Failed() && folder.Written() == 0)
            folder.Fail(std::string("no seeds written for ") + writer.target);
        ok = ok && !folder.Failed();
    }
    return ok;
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
    const fs::path dir = argv[1];
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "zarnix-seeds-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data()))
    {
        std::fprintf(stderr, "mkseeds: cannot make a scratch folder\n");
        return 1;
    }
    const bool ok = WriteAll(dir, pattern);
    fs::remove_all(pattern, ec);
    if (!ok)
    {
        std::fprintf(stderr, "mkseeds: some seeds in %s are missing\n", dir.c_str());
        return 1;
    }
    std::printf("mkseeds: wrote the seeds in %s\n", dir.c_str());
    return 0;
}

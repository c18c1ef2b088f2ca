/*
 * Resolves a built program under the build root, which is ZARNIX_BUILD_DIR when set, else two
 * folders above the running executable.
 */
#include "tests/support/BuiltPrograms.h"

#include <cstdlib>
#include <filesystem>

std::string BuiltProgram(const std::string& relative)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path root;
    if (const char* build = std::getenv("ZARNIX_BUILD_DIR"))
        root = build;
    else  // build/tests/test_x -> build
        root = fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path();
    const fs::path program = root / relative;
    // Any filesystem error, or no such file, gives an empty string.
    return !ec && fs::exists(program, ec) ? program.string() : std::string();
}

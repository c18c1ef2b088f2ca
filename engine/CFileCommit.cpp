/*
 * Saves a file by writing to path plus ".tmp", flushing and closing it, then renaming it over path
 * through whichever commit is installed, or the plain default when none is.
 */
#include "engine/CFileCommit.h"

#include <string>

namespace
{
CFileCommit g_portableCommit;
CFileCommit* g_commit = &g_portableCommit;
}  // namespace

bool CFileCommit::Flush(std::FILE* f)
{
    return std::fflush(f) == 0;
}

bool CFileCommit::Replace(const char* temp, const char* path)
{
    return std::rename(temp, path) == 0;
}

void SetFileCommit(CFileCommit* commit)
{
    g_commit = commit ? commit : &g_portableCommit;
}

CFileCommit& FileCommit()
{
    return *g_commit;
}

bool SaveThroughCommit(const char* path, const std::function<bool(std::FILE*)>& write)
{
    const std::string temp = std::string(path) + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    CFileCommit& commit = FileCommit();
    bool ok = write(f);
    // Flush and close still run after a failed write, so the file is always closed, and a failure
    // at any of the three steps skips the rename.
    ok = commit.Flush(f) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (ok)
        ok = commit.Replace(temp.c_str(), path);
    if (!ok)
        std::remove(temp.c_str());
    return ok;
}

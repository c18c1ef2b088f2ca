#include "engine/CFileCommit.h"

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

// How a file the engine saved is put in place. The engine writes the new
// bytes to a temporary file beside the old one; this pushes them out and then
// renames the temporary file over the old one, so a failed save leaves the
// player's file as it was. The default is plain C (a flush and a rename); the
// program installs the platform's, which also waits until the bytes are on
// the disk before the rename.
#pragma once

#include <cstdio>
#include <functional>

class CFileCommit
{
public:
    virtual ~CFileCommit() = default;
    // Pushes everything written to f (still open) out of the program's
    // buffers. False when that failed.
    virtual bool Flush(std::FILE* f);
    // Puts the closed temporary file in the place of path.
    virtual bool Replace(const char* temp, const char* path);
};

// The commit every save goes through; null brings back the default. Not owned.
void SetFileCommit(CFileCommit* commit);
CFileCommit& FileCommit();

// Saves a file the one way every save takes: write fills a temporary file
// beside path (path + ".tmp"), then the installed commit pushes the bytes out
// and puts it in the place of path. False, with the temporary file removed
// and path as it was, when it cannot be made, write returns false, or the
// commit fails.
bool SaveThroughCommit(const char* path, const std::function<bool(std::FILE*)>& write);

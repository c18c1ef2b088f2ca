/*
 * Flushes as the base class does, then forces the bytes to disk with fsync; it fails if either
 * step fails.
 */
#include "platform/CSyncFileCommit.h"

#include <unistd.h>

bool CSyncFileCommit::Flush(std::FILE* f)
{
    const bool flushed = CFileCommit::Flush(f);
    return fsync(fileno(f)) == 0 && flushed;
}

// Saves that survive a crash or a power cut: the temporary file's bytes are
// on the disk before it replaces the old file.
#pragma once

#include "engine/CFileCommit.h"

class CSyncFileCommit : public CFileCommit
{
public:
    bool Flush(std::FILE* f) override;
};

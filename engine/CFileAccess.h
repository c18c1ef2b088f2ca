// Reads and writes files of the data folder, passing every byte through an
// XOR with a one-byte key (0 = plain). Files are opened and closed within
// each call.
#pragma once

#include "engine/Types.h"

#include <string>

class CFileAccess
{
public:
    CFileAccess() = default;

    // The low byte is the key; 0 reads and writes plain bytes.
    void SetKey(u32 key) { m_key = key; }
    u32 Key() const { return m_key; }

    // The file's path in the data folder ("./name" by default); valid until
    // the next call.
    const std::string& BuildPath(const char* name);

    // The file's length; 0 when it cannot be opened (lengths past 4 GiB - 1
    // read as 4 GiB - 1).
    u32 FileSize(const char* name);
    // Whether the file can be opened for reading (it may still be empty).
    bool CanOpen(const char* name);

    // Reads up to length bytes from offset, unscrambled. Returns the number
    // of bytes read: 0 for an absent file, less than length at its end.
    u32 ReadAt(const char* name, u8* dst, u32 offset, u32 length);

    // Reads the whole file (at most capacity bytes) from offset 0.
    u32 ReadWhole(const char* name, u8* dst, u32 capacity);

    // The whole file in a new engine-heap buffer (EngineFree), its length in
    // *size; null when absent, empty, unreadable or out of memory.
    u8* LoadWhole(const char* name, u32* size);

    // Writes length bytes scrambled, leaving the caller's buffer as it is.
    // True when the file was created and every byte written, or already held
    // exactly these bytes (then it is not written again, unless this object's
    // last save of that file failed: the bytes may be there but not on disk).
    bool Write(const char* name, const u8* buffer, u32 length);

private:
    // Whether the file holds exactly these length bytes (unscrambled).
    bool Holds(const char* name, const u8* buffer, u32 length);

    u32 m_key = 0;
    std::string m_path;        // any length: paths have no fixed bound
    std::string m_failedPath;  // the file whose last save failed, if any
};

// Buffers for file data: the engine heap, or the counted system heap when
// useSystemHeap is set (EngineAllocEx and EngineFreeEx). Free with the same
// flag.
u8* FileBufferAlloc(u32 size, bool useSystemHeap);
void FileBufferFree(void* p, bool useSystemHeap);

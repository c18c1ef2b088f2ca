#include "engine/CFileAccess.h"

#include "engine/CFileCommit.h"
#include "engine/CHeap.h"
#include "engine/DataFolder.h"

#include <cstdio>
#include <cstring>

namespace
{
void Scramble(u8* p, size_t n, u8 key)
{
    if (key == 0)
        return;
    for (size_t i = 0; i < n; ++i)
        p[i] ^= key;
}
}  // namespace

u8* FileBufferAlloc(u32 size, bool useSystemHeap)
{
    return static_cast<u8*>(EngineAllocEx(size == 0 ? 1 : size, useSystemHeap));
}

void FileBufferFree(void* p, bool useSystemHeap)
{
    EngineFreeEx(p, useSystemHeap);
}

const std::string& CFileAccess::BuildPath(const char* name)
{
    m_path = DataPath(name);
    return m_path;
}

u32 CFileAccess::FileSize(const char* name)
{
    std::FILE* f = std::fopen(BuildPath(name).c_str(), "rb");
    if (!f)
        return 0;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        size = std::ftell(f);
    std::fclose(f);
    if (size <= 0)
        return 0;
    return static_cast<unsigned long>(size) > 0xFFFFFFFFul ? 0xFFFFFFFFu : static_cast<u32>(size);
}

bool CFileAccess::CanOpen(const char* name)
{
    std::FILE* f = std::fopen(BuildPath(name).c_str(), "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

u32 CFileAccess::ReadAt(const char* name, u8* dst, u32 offset, u32 length)
{
    if (length == 0 || !dst)
        return 0;
    std::FILE* f = std::fopen(BuildPath(name).c_str(), "rb");
    if (!f)
        return 0;
    size_t got = 0;
    if (std::fseek(f, static_cast<long>(offset), SEEK_SET) == 0)
        got = std::fread(dst, 1, length, f);
    std::fclose(f);
    Scramble(dst, got, static_cast<u8>(m_key));
    return static_cast<u32>(got);
}

u32 CFileAccess::ReadWhole(const char* name, u8* dst, u32 capacity)
{
    const u32 size = FileSize(name);
    return ReadAt(name, dst, 0, size < capacity ? size : capacity);
}

u8* CFileAccess::LoadWhole(const char* name, u32* size)
{
    *size = 0;
    const u32 length = FileSize(name);
    if (length == 0)
        return nullptr;
    u8* buffer = static_cast<u8*>(EngineAlloc(length));
    if (!buffer)
        return nullptr;
    if (ReadAt(name, buffer, 0, length) != length)
    {
        EngineFree(buffer);
        return nullptr;
    }
    *size = length;
    return buffer;
}

namespace
{
// Scrambled through a small copy, so the caller's bytes are never touched.
bool WriteScrambled(std::FILE* f, const u8* buffer, u32 length, u8 key)
{
    u8 chunk[4096];
    u32 done = 0;
    bool ok = true;
    while (ok && done < length)
    {
        const u32 n = length - done < sizeof chunk ? length - done : static_cast<u32>(sizeof chunk);
        for (u32 i = 0; i < n; ++i)
            chunk[i] = buffer[done + i];
        Scramble(chunk, n, key);
        ok = std::fwrite(chunk, 1, n, f) == n;
        done += n;
    }
    return ok;
}
}  // namespace

bool CFileAccess::Holds(const char* name, const u8* buffer, u32 length)
{
    if (!CanOpen(name) || FileSize(name) != length || (length != 0 && !buffer))
        return false;
    u8 chunk[4096];
    for (u32 done = 0; done < length;)
    {
        const u32 n = length - done < sizeof chunk ? length - done : static_cast<u32>(sizeof chunk);
        if (ReadAt(name, chunk, done, n) != n || std::memcmp(chunk, buffer + done, n) != 0)
            return false;
        done += n;
    }
    return true;
}

bool CFileAccess::Write(const char* name, const u8* buffer, u32 length)
{
    // Saving bytes the file already holds would only wait for the disk to
    // take them again (the settings are saved at every exit, mostly as they
    // were): the file stays as it is. Not after a failed save of that file,
    // though: a commit that failed late (renamed, not yet on the disk) may
    // have left these very bytes in place. Any other save goes through the
    // commit.
    const std::string path = BuildPath(name);
    if (path != m_failedPath && Holds(name, buffer, length))
        return true;
    const u8 key = static_cast<u8>(m_key);
    const bool saved =
        SaveThroughCommit(path.c_str(), [=](std::FILE* f) { return WriteScrambled(f, buffer, length, key); });
    if (!saved)
        m_failedPath = path;
    else if (path == m_failedPath)
        m_failedPath.clear();
    return saved;
}

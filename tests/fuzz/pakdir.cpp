// Fuzz target: a package file of any bytes is opened, listed and every entry
// extracted. Must never crash, leak or read out of bounds.
#include "engine/CFileAccess.h"
#include "engine/CHeap.h"
#include "engine/CPakFile.h"
#include "engine/DataFolder.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr u32 kMaxEntries = 64;
constexpr u32 kMaxUnpacked = 1u << 20;

// A scratch folder for the package, removed at exit (plain arrays: they
// outlive every exit handler).
char g_folder[] = "/tmp/zarnix-fuzz-pak-XXXXXX";
char g_file[sizeof g_folder + 16];

void RemoveFolder()
{
    std::remove(g_file);
    rmdir(g_folder);
}

const char* Folder()
{
    static const bool made = [] {
        if (!mkdtemp(g_folder))
            std::abort();
        std::snprintf(g_file, sizeof g_file, "%s/data.pak", g_folder);
        std::atexit(RemoveFolder);
        return true;
    }();
    (void)made;
    return g_folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetDataFolder(Folder());
    {
        std::FILE* f = std::fopen(g_file, "wb");
        if (!f)
            return 0;
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    CPakFile pak;
    if (!pak.Open(nullptr))
        return 0;
    std::vector<u8> out;
    for (u32 i = 0; i < pak.Count() && i < kMaxEntries; ++i)
    {
        const CPakEntry e = pak.Entry(i);
        if (e.unpackedSize > kMaxUnpacked)
        {
            u8 small[16];
            pak.Extract(i, small, sizeof small);  // too small: must refuse
            continue;
        }
        out.assign(e.unpackedSize, 0);
        pak.Extract(i, out.data(), e.unpackedSize);
    }
    for (const char* name : {"", "loading.pic", "laser.wav", "a000.dat"})
    {
        if (pak.GetSize(name) > kMaxUnpacked)
            continue;
        if (u8* p = pak.LoadEx(name, true))
            CountedFree(p);
        if (u8* p = pak.LoadWav8(name))
            CountedFree(p);
    }
    return 0;
}

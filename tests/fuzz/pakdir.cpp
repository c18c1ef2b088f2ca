// Fuzz target: a package file of any bytes is opened, listed and every entry
// extracted. Must never crash, leak or read out of bounds.
#include "engine/CFileAccess.h"
#include "engine/CHeap.h"
#include "engine/CPakFile.h"
#include "tests/support/TempDataFolder.h"

#include <cstdlib>
#include <vector>

namespace
{
constexpr u32 kMaxEntries = 64;
constexpr u32 kMaxUnpacked = 1u << 20;

// The data folder that holds the package, made on the first input and
// removed at exit.
CTempDataFolder& Folder()
{
    static CTempDataFolder folder;
    if (folder.Dir().empty())
        std::abort();
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!Folder().WriteRaw("data.pak", std::vector<u8>(data, data + size)))
        return 0;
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

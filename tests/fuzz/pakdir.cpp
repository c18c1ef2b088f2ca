// Fuzz target: a package file of any bytes is opened, listed and every entry
// extracted. Must never crash, leak or read out of bounds.
#include "engine/CFileAccess.h"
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

const std::string& Folder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/zarnix-fuzz-pak-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made)
            std::abort();
        return std::string(made);
    }();
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = Folder();
    SetDataFolder(folder);
    {
        std::FILE* f = std::fopen((folder + "/data.pak").c_str(), "wb");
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
            FileBufferFree(p, true);
        if (u8* p = pak.LoadWav8(name))
            FileBufferFree(p, true);
    }
    return 0;
}

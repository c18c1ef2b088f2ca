// Shared by the fuzz targets whose loaders read files: one scratch data folder
// per process (on /dev/shm when there is one, so an input written there costs
// no disk time), emptied and removed at exit, and one engine object started
// once on a package in that folder and kept for the whole run.
#pragma once

#include "app/CApplication.h"
#include "engine/CHeap.h"
#include "engine/CPakFile.h"
#include "engine/DataFolder.h"
#include "scene/CLevelBase.h"
#include "tools/writers/PakWriter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{

// An engine whose screens make plain levels, which keep their level file as
// the game's levels do.
class CFuzzSceneEngine : public CApplication
{
public:
    CLevelBase* CreateSceneLevel(int number) override { return new (this) CLevelBase(this, number); }
};

// The folder's path: a plain array, so it outlives every exit handler.
inline char g_fuzzFolder[64];

// The folder, created on first use and made the engine's data folder.
inline std::string FuzzFolder()
{
    static const bool made = []
    {
        std::error_code ec;
        const std::string base = std::filesystem::is_directory("/dev/shm", ec)
                                     ? "/dev/shm"
                                     : std::filesystem::temp_directory_path(ec).string();
        std::random_device random;
        bool created = false;
        for (int attempt = 0; attempt < 100 && !created; ++attempt)
        {
            std::snprintf(g_fuzzFolder, sizeof g_fuzzFolder, "%s/zarnix-fuzz-%08x", base.c_str(), random());
            created = std::filesystem::create_directory(g_fuzzFolder, ec);
        }
        if (!created)
            std::abort();
        std::atexit(
            []
            {
                std::error_code ec;
                std::filesystem::remove_all(g_fuzzFolder, ec);
            });
        SetDataFolder(g_fuzzFolder);
        return true;
    }();
    (void)made;
    return g_fuzzFolder;
}

inline std::string FuzzPath(const char* name)
{
    return FuzzFolder() + "/" + name;
}

// Writes a file of the folder as it stands on disk.
inline bool FuzzWriteFile(const char* name, const u8* data, size_t size)
{
    std::FILE* f = std::fopen(FuzzPath(name).c_str(), "wb");
    if (!f)
        return false;
    const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

using FuzzEntries = std::vector<std::pair<std::string, std::vector<u8>>>;

// Writes a package named `file` with the given entries through our writer.
// Entries the writer refuses (empty ones) are left out: they read as absent.
inline bool FuzzWritePackage(const char* file, const FuzzEntries& entries, u8 method = 0)
{
    CPakWriter writer;
    for (const auto& e : entries)
        writer.Add(e.first, e.second, method, nullptr);
    std::vector<u8> image;
    return writer.Build(&image, nullptr) && FuzzWriteFile(file, image.data(), image.size());
}

// The engine object, started by Init on a package of one entry. Its heap and
// package stay for the run; targets rewrite "data.pak" and open it again.
inline CApplication& FuzzEngine()
{
    static CApplication* engine = []
    {
        FuzzFolder();
        if (!FuzzWritePackage("data.pak", {{"none", {0}}}))
            std::abort();
        static CApplication app;
        app.Init();
        if (app.quitCode != kQuitNone || !app.heap || !app.package)
            std::abort();
        return &app;
    }();
    return *engine;
}

// Free bytes of the engine's arena: a target compares them before and after
// an input to catch a block the loaders forgot to free.
inline u32 FuzzHeapFree(const CEngine& engine)
{
    u32 freeBytes = 0;
    engine.heap->GetStats(&freeBytes, nullptr, nullptr);
    return freeBytes;
}

}  // namespace

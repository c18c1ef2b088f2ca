// One frame of the level model: the demo level's towers (flat girders and
// textured windows, some clipped by the box) projected and filled, at a
// camera position in the middle of the climb.
#include "engine/CEngine.h"
#include "engine/CHeap.h"
#include "engine/CPakFile.h"
#include "engine/DataFolder.h"
#include "graphics/CPolyRenderer.h"
#include "tools/demo/DemoModel.h"
#include "tools/writers/PakWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

void BM_ModelFrame(benchmark::State& state)
{
    std::error_code ec;
    // mkdtemp replaces the trailing XXXXXX in place, so the path is kept in a writable string; if
    // no folder can be made, the benchmark is skipped.
    std::string folder = (fs::temp_directory_path(ec) / "zarnix-modelbench-XXXXXX").string();
    if (!mkdtemp(folder.data()))
    {
        state.SkipWithError("no scratch folder");
        return;
    }
    // The demo entries are packed into one image and written as data.pak in the scratch folder,
    // which SetDataFolder then names as the data folder.
    const std::vector<DemoEntry> entries = DemoShaftModel();
    CPakWriter writer;
    for (const DemoEntry& e : entries)
        writer.Add(e.first, e.second, 0, nullptr);
    std::vector<u8> image;
    writer.Build(&image, nullptr);
    if (std::FILE* f = std::fopen((folder + "/data.pak").c_str(), "wb"))
    {
        std::fwrite(image.data(), 1, image.size(), f);
        std::fclose(f);
    }
    SetDataFolder(folder.c_str());
    {
        CEngine engine;
        new CHeap(&engine);
        engine.package = new CPakFile();
        std::vector<u16> frame(304 * 336);
        CPolyRenderer renderer;
        renderer.engine = &engine;
        renderer.SetTarget(frame.data());
        // The first entry's bytes are copied into engine-allocated memory, and only when the
        // package opens.
        const std::vector<u8>& set = entries[0].second;
        u8* data = engine.package->Open(&engine)
                       ? static_cast<u8*>(EngineAllocEx(static_cast<u32>(set.size()), false))
                       : nullptr;
        if (data)
            std::memcpy(data, set.data(), set.size());
        // Any failure (no memory, a refused texture set or no model) skips the run instead of
        // timing nothing.
        if (!data || !renderer.LoadTextureSet(data, static_cast<u32>(set.size())) || !renderer.HasModel())
            state.SkipWithError("the model did not load");
        else
            for ([[maybe_unused]] auto _ : state)
            {
                renderer.DrawModel(0, 300);
                // Keeps the frame's writes from being dropped as unused.
                benchmark::DoNotOptimize(frame.data());
            }
        // Freed inside the block, before the engine goes out of scope and before the folder is
        // removed.
        renderer.FreeTextureSet();
        delete engine.package;
        engine.package = nullptr;
    }
    // The error-code overload reports a failed removal through ec instead of throwing.
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_ModelFrame);

}  // namespace

// Fuzz target for record files loaded by name: from the engine's package,
// from a package given by name, stored or method 2, and from a loose file of
// the data folder read whole through the package's file access.
//
// Input: one option byte, then the file. Option bits: 0-1 the offset mode
// (3 is no mode and must be refused), 2 create the elements, 3 the system-heap
// flag of Load, 4 pack the entry with method 2, 5 load from "levels.pak"
// instead of the engine's package, 6 load the loose file instead, 7 ask for
// a name that is not there.
//
// Whether the file is taken is worked out here from the input's own bytes;
// every record handed out must lie inside the data, and the engine heap must
// be as before once the file is gone.
#include "engine/ByteStream.h"
#include "engine/CFileAccess.h"
#include "engine/CRecordFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <vector>

namespace
{
constexpr const char* kName = "level.dat";

// The layout the input promises: total size, count and the record offsets
// from the start of the data; `taken` when all of it fits in the bytes there.
struct SLayout
{
    bool taken = false;
    u32 total = 0, count = 0;
    std::vector<u64> starts;
};

SLayout LayoutOf(const u8* file, size_t size, u32 mode)
{
    SLayout l;
    if (mode > 2 || size < 8)
        return l;
    const u64 total = LoadU32(file), count = LoadU32(file + 4);
    const u64 tableEnd = 8 + 4 * count;
    if (total > size || tableEnd > total)
        return l;
    const u64 base = mode == 0 ? 0 : mode == 1 ? 8 : tableEnd;
    for (u64 i = 0; i < count; ++i)
    {
        const u64 start = base + LoadU32(file + 8 + 4 * i);
        if (start > total)
            return SLayout();
        l.starts.push_back(start);
    }
    l.taken = true;
    l.total = static_cast<u32>(total);
    l.count = static_cast<u32>(count);
    return l;
}

void CheckFile(const CRecordFile& file, const SLayout& l, bool created, u32 loaded)
{
    if (loaded != l.count || file.Count() != l.count || file.TotalSize() != l.total)
        std::abort();
    if ((file.Data() != nullptr) != l.taken || file.ElementCount() != (created ? l.count : 0))
        std::abort();
    for (u32 i = 0; i < l.count; ++i)
    {
        const CByteCursor c = file.RecordCursor(i);
        if (file.RecordPtr(i) != file.Data() + l.starts[i] || c.pos != file.RecordPtr(i) ||
            c.end != file.Data() + l.total || (created && !file.At(i)))
            std::abort();
    }
    const CByteCursor past = file.RecordCursor(l.count);
    if (file.RecordPtr(l.count) != nullptr || !past.overrun || past.Remaining() != 0)
        std::abort();
    if (file.At(CRecordFile::kNone) || file.At(CRecordFile::kNone16) || file.At(l.count))
        std::abort();
}

// The loose file as it lies on disk: every byte XORed with the key.
bool WriteLoose(const u8* data, size_t size)
{
    std::vector<u8> scrambled(data, data + size);
    for (u8& b : scrambled)
        b ^= CPakFile::kKey;
    return FuzzWriteFile(kName, scrambled.data(), scrambled.size());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (size < 1)
        return 0;
    CApplication& engine = FuzzEngine();
    const u8 options = data[0];
    const u32 mode = options & 3;
    const bool create = options & 4, systemHeap = options & 8, packed = options & 16;
    const bool named = options & 32, loose = options & 64, wrongName = options & 128;
    const u8* body = data + 1;
    const size_t bodySize = size - 1;
    const char* asked = wrongName ? "levels.dat" : kName;

    SLayout expected = LayoutOf(body, bodySize, mode);
    const bool present = bodySize > 0 && !wrongName;
    if (!present)
        expected = SLayout();

    const u32 heapBefore = FuzzHeapFree(engine);
    {
        CPlainRecordFile file(&engine, mode);
        if (loose)
        {
            if (!WriteLoose(body, bodySize))
                std::abort();
            u32 length = 0;
            u8* bytes = engine.package->FileAccess()->LoadWhole(asked, &length);
            if ((bytes != nullptr) != present || length != (present ? bodySize : 0))
                std::abort();
            const u8* end = file.LoadFromMemory(bytes, length, create);
            if ((end != nullptr) != expected.taken || (end && end != bytes + expected.total))
                std::abort();
            CheckFile(file, expected, create, file.Count());
            file.Clear();
            file.LoadFromMemory(nullptr, 0, false);  // lets go of the bytes before they are freed
            EngineFree(bytes);
        }
        else
        {
            const FuzzEntries entries = {{kName, std::vector<u8>(body, body + bodySize)}};
            const char* pakName = named ? "levels.pak" : "data.pak";
            if (!FuzzWritePackage(pakName, entries, packed ? 2 : 0))
                std::abort();
            CPakFile other(pakName);
            CPakFile* package = named ? &other : engine.package;
            if (!package->Open(&engine))
                std::abort();
            const u32 loaded = file.Load(asked, create, systemHeap, named ? &other : nullptr);
            CheckFile(file, expected, create, loaded);
            // Loading again replaces what was held.
            if (file.Load(asked, create, systemHeap, package) != expected.count)
                std::abort();
            CheckFile(file, expected, create, expected.count);
        }
        file.Clear();
    }
    if (FuzzHeapFree(engine) != heapBefore)
        std::abort();
    return 0;
}

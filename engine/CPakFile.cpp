/*
 * Reads a package's directory once at Open and extracts entries from it on demand. Open reads the
 * plain entry count, checks that the directory fits the file and keeps the directory bytes read
 * with the key; Find scans them for a name hash and Entry unpacks one record. Extract checks an
 * entry with EntryFits, then either reads stored data straight into the destination or reads the
 * packed bytes into scratch memory and runs the method's decoder, itself built in scratch memory.
 * Loose data-folder files share the same file access object and its current key.
 */
#include "engine/CPakFile.h"

#include "engine/ByteStream.h"
#include "engine/CFileAccess.h"
#include "engine/CHeap.h"
#include "engine/CImpDecoder.h"
#include "engine/CLzArithDecoder.h"
#include "engine/DataFolder.h"

#include <cstring>
#include <new>

namespace
{
// A working buffer for one extraction: the engine heap first, the system
// heap when the arena is full.
class CScratch
{
public:
    u8* data = nullptr;
    bool system = false;

    // Tries the engine heap, then the counted system heap, and remembers which so the destructor
    // frees with the matching flag.
    explicit CScratch(u32 size)
    {
        data = static_cast<u8*>(EngineAlloc(size));
        if (!data)
        {
            system = true;
            data = static_cast<u8*>(CountedAlloc(size));
        }
    }
    ~CScratch()
    {
        if (data)
            EngineFreeEx(data, system);
    }
    CScratch(const CScratch&) = delete;
    CScratch& operator=(const CScratch&) = delete;
};

// The decoders live in a scratch block for one extraction (they are large:
// the IMP decoder holds its tables and staging buffers inside itself).
template <typename T> class CDecoderIn
{
public:
    CScratch memory{static_cast<u32>(sizeof(T))};
    // Members initialise in order, so the block exists before the placement new; decoder stays
    // null when neither heap has room, and the destructor runs ~T by hand because placement new
    // has no matching delete.
    T* decoder = memory.data ? ::new (memory.data) T() : nullptr;

    ~CDecoderIn()
    {
        if (decoder)
            decoder->~T();
    }
};

constexpr u8 kMethodStored = 0;
constexpr u8 kMethodLzArith = 2;
constexpr u8 kMethodImp = 3;
constexpr u8 kMethodImp2 = 4;
constexpr u32 kMaxLzArithRatio = 1024;
}  // namespace

CPakFile::CPakFile(const char* name) : m_name(name ? name : "data.pak") {}

CPakFile::~CPakFile()
{
    Close();
}

CFileAccess* CPakFile::Files()
{
    // Created on first use with nothrow, so callers test for null instead of catching.
    if (!m_files)
        m_files = new (std::nothrow) CFileAccess();
    return m_files;
}

bool CPakFile::Open(CEngine* engine)
{
    // Close first drops any earlier directory and file access, so a reopened package starts clean.
    Close();
    m_engine = engine;
    const std::string where = "\"" + m_name + "\" in " + DataFolderName();
    m_openFailure.clear();
    if (!Files())
    {
        m_openFailure = "no memory to open " + where;
        return false;
    }
    // Key 0 while the size and the plain count word are read; ReadDirectory switches to the key
    // for the directory itself.
    m_files->SetKey(0);
    m_size = m_files->FileSize(m_name.c_str());
    if (m_size == 0)
    {
        m_openFailure = m_files->CanOpen(m_name.c_str()) ? where + " is empty" : "cannot open " + where;
        return false;
    }
    if (!ReadDirectory())
    {
        // ReadDirectory may fail after allocating, so its buffer is freed here.
        CountedFree(m_directory);
        m_directory = nullptr;
        m_count = 0;
        m_openFailure = "cannot read the directory of " + where;
        return false;
    }
    // Needed for an empty directory, where ReadDirectory returns before setting the key; loose
    // files read later depend on it.
    m_files->SetKey(kKey);
    return true;
}

bool CPakFile::ReadDirectory()
{
    u8 word[4];
    if (m_files->ReadAt(m_name.c_str(), word, kCountOffset, 4) != 4)
        return false;
    const u32 count = LoadU32(word);
    // The file must hold the whole directory.
    const u64 end = kDirectoryOffset + static_cast<u64>(count) * kEntrySize;
    if (end > m_size)
        return false;
    if (count == 0)
        return true;
    const u32 bytes = count * kEntrySize;
    m_directory = static_cast<u8*>(CountedAlloc(bytes));
    if (!m_directory)
        return false;
    m_files->SetKey(kKey);
    if (m_files->ReadAt(m_name.c_str(), m_directory, kDirectoryOffset, bytes) != bytes)
        return false;
    m_count = count;
    return true;
}

void CPakFile::Close()
{
    delete m_files;
    m_files = nullptr;
    CountedFree(m_directory);
    m_directory = nullptr;
    m_count = 0;
    m_size = 0;
}

u32 CPakFile::HashName(const char* name)
{
    // Adds each byte times its 1-based position, shifted into byte lane 1, 2, 3, 0 in turn: "ab"
    // adds 97<<8 plus 196<<16, 12869888 over the seed. Null or empty names give the seed alone.
    u32 h = kHashSeed;
    if (!name)
        return h;
    for (u32 i = 1; name[i - 1] != '\0'; ++i)
    {
        const u32 c = static_cast<u8>(name[i - 1]);
        h += (c * i) << (8 * (i % 4));
    }
    return h;
}

i32 CPakFile::Find(const char* name) const
{
    const u32 h = HashName(name);
    // Linear scan; when names share a hash the lower index wins.
    for (u32 i = 0; i < m_count; ++i)
    {
        if (LoadU32(m_directory + i * kEntrySize) == h)
            return static_cast<i32>(i);
    }
    return -1;
}

CPakEntry CPakFile::Entry(u32 index) const
{
    CPakEntry e;
    if (index >= m_count)
        return e;
    CByteCursor c(m_directory + index * kEntrySize, kEntrySize);
    e.hash = ReadU32(c);
    e.offset = ReadU32(c);
    e.unpackedSize = ReadU32(c);
    const u32 packed = ReadU32(c);
    // The top byte is the method: a word 0x02001000 is method 2 with 4096 packed bytes.
    e.packedSize = packed & 0xFFFFFF;
    e.method = static_cast<u8>(packed >> 24);
    return e;
}

bool CPakFile::InPackage(u32 offset, u32 length) const
{
    return static_cast<u64>(offset) + length <= m_size;
}

bool CPakFile::EntryFits(u32 index) const
{
    if (index >= m_count)
        return false;
    const CPakEntry e = Entry(index);
    switch (e.method)
    {
    case kMethodStored:
        // Stored data is read with the unpacked size, so that length must lie inside the file.
        return InPackage(e.offset, e.unpackedSize);
    case kMethodLzArith:
        // Every coded symbol narrows the interval by at least 313/32767 of
        // its width (0.0138 bits), and a symbol gives at most one byte per
        // 0.0138 bits (a literal) or 60 bytes per 9.3 bits (a match): a stream
        // cannot unpack to more than about 580 bytes per packed byte. A size
        // beyond that marks a damaged entry before any memory is taken.
        return e.packedSize >= 4 && InPackage(e.offset, e.packedSize) &&
               e.unpackedSize <= static_cast<u64>(e.packedSize) * kMaxLzArithRatio;
    case kMethodImp:
    case kMethodImp2:
        return e.packedSize > 0 && InPackage(e.offset, e.packedSize);
    default:
        return false;
    }
}

bool CPakFile::Extract(u32 index, u8* dst, u32 capacity)
{
    if (!m_files || !EntryFits(index))
        return false;
    const CPakEntry e = Entry(index);
    // A null destination is accepted only for an entry with nothing to write.
    if (capacity < e.unpackedSize || (!dst && e.unpackedSize != 0))
        return false;
    switch (e.method)
    {
    case kMethodStored:
        return ExtractStored(e, dst);
    case kMethodLzArith:
        return ExtractLzArith(e, dst);
    // Only methods 3 and 4 get here, since EntryFits refused every other one.
    default:
        return ExtractImp(e, dst);
    }
}

bool CPakFile::ExtractStored(const CPakEntry& e, u8* dst)
{
    return m_files->ReadAt(m_name.c_str(), dst, e.offset, e.unpackedSize) == e.unpackedSize;
}

bool CPakFile::ExtractLzArith(const CPakEntry& e, u8* dst)
{
    // The packed bytes are held only for this call; the scratch frees them on every return.
    CScratch packed(e.packedSize);
    if (!packed.data)
        return false;
    if (m_files->ReadAt(m_name.c_str(), packed.data, e.offset, e.packedSize) != e.packedSize)
        return false;
    CDecoderIn<CLzArithDecoder> lz;
    return lz.decoder && lz.decoder->Decode(packed.data, e.packedSize, dst, e.unpackedSize);
}

bool CPakFile::ExtractImp(const CPakEntry& e, u8* dst)
{
    CScratch packed(e.packedSize);
    if (!packed.data)
        return false;
    if (m_files->ReadAt(m_name.c_str(), packed.data, e.offset, e.packedSize) != e.packedSize)
        return false;
    CDecoderIn<CImpDecoder> imp;
    if (!imp.decoder)
        return false;
    // Negative codes and short output are failures alike.
    const i32 status = imp.decoder->Decode(packed.data, dst, e.packedSize, e.unpackedSize);
    return status == kImpOk && imp.decoder->Written() == e.unpackedSize;
}

u8* CPakFile::Load(const char* name)
{
    return LoadEx(name, false);
}

u8* CPakFile::LoadEx(const char* name, bool useSystemHeap)
{
    const i32 index = Find(name);
    if (index < 0 || !EntryFits(static_cast<u32>(index)))
        return nullptr;
    const u32 size = Entry(static_cast<u32>(index)).unpackedSize;
    // Empty entries return null, so a caller cannot tell them from absent ones.
    if (size == 0)
        return nullptr;
    u8* buffer = static_cast<u8*>(EngineAllocEx(size, useSystemHeap));
    if (!buffer)
        return nullptr;
    if (!Extract(static_cast<u32>(index), buffer, size))
    {
        EngineFreeEx(buffer, useSystemHeap);
        return nullptr;
    }
    return buffer;
}

bool CPakFile::LoadInto(const char* name, u8* dst, u32 capacity)
{
    const i32 index = Find(name);
    return index >= 0 && Extract(static_cast<u32>(index), dst, capacity);
}

u32 CPakFile::GetSize(const char* name) const
{
    const i32 index = Find(name);
    // No EntryFits check: the size is reported even for an entry Extract would refuse.
    return index < 0 ? 0 : Entry(static_cast<u32>(index)).unpackedSize;
}

u8* CPakFile::LoadWav8(const char* name)
{
    const u32 size = GetSize(name);
    if (size < kWavHeaderSize)
        return nullptr;
    u8* work = Load(name);
    if (!work)
        return nullptr;
    // The sample count is trusted only as far as the entry reaches.
    u32 samples = LoadU32(work + 40);
    // A count word of 1000 in a 100-byte entry is cut to 56 samples.
    if (samples > size - kWavHeaderSize)
        samples = size - kWavHeaderSize;
    for (u32 i = 0; i < samples; ++i)
        work[kWavHeaderSize + i] = static_cast<u8>(127 - work[kWavHeaderSize + i]);
    // The result is a copy on the counted heap; the engine-heap original is freed either way, so a
    // failed copy returns null.
    u8* out = static_cast<u8*>(CountedAlloc(size));
    if (out)
        std::memcpy(out, work, size);
    EngineFree(work);
    return out;
}

u32 CPakFile::FileSize(const char* name)
{
    // The loose-file calls create the file access on demand, so they run even before Open.
    return Files() ? m_files->FileSize(name) : 0;
}

u32 CPakFile::ReadFile(const char* name, u8* dst, u32 capacity)
{
    return Files() ? m_files->ReadWhole(name, dst, capacity) : 0;
}

bool CPakFile::WriteFile(const char* name, const u8* buffer, u32 length)
{
    return Files() && m_files->Write(name, buffer, length);
}

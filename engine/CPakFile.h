// The "data.pak" package reader and loose-file access.
//
// Package layout (little-endian): 16 free bytes, the u32 entry count (plain),
// then the directory of 16-byte entries and the entries' data, both XORed
// with the key 0xE3. Entries are found by a 32-bit hash of their name and are
// stored (method 0), LZ/arithmetic coded (method 2) or IMP archives (methods
// 3 and 4). The same object reads and writes the loose files of the data
// folder ("game.cfg", the hiscore files) with the same key.
#pragma once

#include "engine/Types.h"

#include <string>

class CFileAccess;

struct CPakEntry
{
    u32 hash = 0;
    u32 offset = 0;  // from the start of the package file
    u32 unpackedSize = 0;
    u32 packedSize = 0;  // 24 bits
    u8 method = 0;
};

class CPakFile
{
public:
    static constexpr u8 kKey = 0xE3;
    static constexpr u32 kCountOffset = 16;
    static constexpr u32 kDirectoryOffset = 20;
    static constexpr u32 kEntrySize = 16;
    static constexpr u32 kHashSeed = 0x12345678;
    static constexpr u32 kWavHeaderSize = 44;

    explicit CPakFile(const char* name = nullptr);
    ~CPakFile();
    CPakFile(const CPakFile&) = delete;
    CPakFile& operator=(const CPakFile&) = delete;

    // Reads the directory. False when the package is absent, empty, too short
    // for its directory, unreadable, or there is no memory for it.
    bool Open(CEngine* engine);
    void Close();
    // Why the last Open failed, in a line for a person: which file could not
    // be opened or read, and in which folder. Empty after an Open that worked.
    const std::string& OpenFailure() const { return m_openFailure; }

    static u32 HashName(const char* name);
    // Index of the first entry with the name's hash, -1 when none.
    i32 Find(const char* name) const;
    u32 Count() const { return m_count; }
    // Entry index (index < Count()).
    CPakEntry Entry(u32 index) const;
    // True when the entry's data lies inside the package and its method is
    // one this reader extracts.
    bool EntryFits(u32 index) const;

    // Extracts entry index into dst (capacity bytes, at least the unpacked
    // size). False on an unknown method, a short read, an entry past the end
    // of the file or a decoder error; dst may then be partly written.
    bool Extract(u32 index, u8* dst, u32 capacity);

    // The unpacked entry in a new engine-heap buffer (EngineFree); null when
    // absent, empty, damaged or out of memory.
    u8* Load(const char* name);
    // As Load; the buffer comes from EngineAllocEx (size, useSystemHeap) and
    // is released with EngineFreeEx and the same flag.
    u8* LoadEx(const char* name, bool useSystemHeap);
    // Extracts into a caller buffer of capacity bytes; false when absent,
    // too small or damaged.
    bool LoadInto(const char* name, u8* dst, u32 capacity);
    // Unpacked size, 0 when absent.
    u32 GetSize(const char* name) const;
    // A WAV entry with its 8-bit unsigned samples (from byte 44, count at
    // byte 40, clamped to the entry) turned into signed samples of inverted
    // sign (127 - u), in a counted system-heap buffer (CountedFree) of the
    // entry's size. Null when absent, shorter than 44 bytes or damaged.
    u8* LoadWav8(const char* name);

    // Loose files of the data folder, with the current key (0xE3 after Open).
    u32 FileSize(const char* name);
    u32 ReadFile(const char* name, u8* dst, u32 capacity);
    bool WriteFile(const char* name, const u8* buffer, u32 length);

    CFileAccess* FileAccess() const { return m_files; }
    u32 PackageSize() const { return m_size; }

private:
    bool ReadDirectory();
    bool ExtractStored(const CPakEntry& e, u8* dst);
    bool ExtractLzArith(const CPakEntry& e, u8* dst);
    bool ExtractImp(const CPakEntry& e, u8* dst);
    bool InPackage(u32 offset, u32 length) const;
    CFileAccess* Files();

    std::string m_name;
    u32 m_count = 0;
    CEngine* m_engine = nullptr;
    CFileAccess* m_files = nullptr;
    u8* m_directory = nullptr;  // m_count raw (unscrambled) entries
    u32 m_size = 0;             // package file length at Open
    std::string m_openFailure;
};

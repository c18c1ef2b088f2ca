// Builds "data.pak" images: a 16-byte signature, the plain u32 entry count,
// the directory and the entries' data, both XORed with the package key.
// Entries are stored (method 0) or LZ/arithmetic coded (method 2).
#pragma once

#include "engine/Types.h"

#include <string>
#include <vector>

class CPakWriter
{
public:
    static constexpr char kSignature[17] = "ZARNIX PACKAGE\r\n";
    static constexpr u32 kMaxPacked = 0xFFFFFF;  // the directory's 24-bit field

    // Adds an entry. Fails (with a one-line reason in *error) on an empty
    // entry, a method other than 0 and 2, a name whose hash is already used
    // by another entry, or data too large for the directory.
    bool Add(const std::string& name, const std::vector<u8>& data, u8 method, std::string* error);

    // The package image; fails when it would pass 4 GiB.
    bool Build(std::vector<u8>* image, std::string* error) const;
    // Builds and writes the image to path (a plain file path).
    bool WriteFile(const std::string& path, std::string* error) const;

    size_t Count() const { return m_entries.size(); }

private:
    struct SEntry
    {
        std::string name;
        u32 hash;
        u32 unpackedSize;
        u8 method;
        std::vector<u8> packed;
    };
    std::vector<SEntry> m_entries;
};

/*
 * Collects entries in memory and serializes them into one package image. Add validates each entry,
 * hashes its name and packs it at once. Build then lays out the header and the directory in Add
 * order, places the data blocks back to back after the directory, and XORs everything from the
 * directory on. WriteFile runs Build, then writes the image in a single call.
 */
#include "tools/writers/PakWriter.h"

#include "engine/ByteStream.h"
#include "engine/CPakFile.h"
#include "tools/writers/LzArithEncoder.h"

#include <cstdio>

bool CPakWriter::Add(const std::string& name, const std::vector<u8>& data, u8 method, std::string* error)
{
    auto fail = [&](const std::string& why)
    {
        if (error)
            *error = "\"" + name + "\": " + why;
        return false;
    };
    if (data.empty())
        return fail("empty entries are not stored");
    if (method != 0 && method != 2)
        return fail("method " + std::to_string(method) + " is not written (0 or 2)");
    if (data.size() > 0xFFFFFFFFu)
        return fail("too large");
    // The directory stores only the hash, not the name, so a second name with an equal hash is
    // refused as well as an exact repeat.
    const u32 hash = CPakFile::HashName(name.c_str());
    for (const SEntry& e : m_entries)
    {
        if (e.hash == hash)
            return fail(e.name == name ? "name given twice" : "its hash equals that of \"" + e.name + "\"");
    }
    SEntry e{name, hash, static_cast<u32>(data.size()), method, {}};
    e.packed = method == 2 ? LzArithEncode(data) : data;
    if (e.packed.size() > kMaxPacked)
        return fail("too large for the directory (" + std::to_string(e.packed.size()) + " bytes)");
    m_entries.push_back(std::move(e));
    return true;
}

bool CPakWriter::Build(std::vector<u8>* image, std::string* error) const
{
    // Summed in u64 so that many or large entries cannot wrap before the 4 GiB check.
    const u64 directoryEnd =
        CPakFile::kDirectoryOffset + static_cast<u64>(m_entries.size()) * CPakFile::kEntrySize;
    u64 total = directoryEnd;
    for (const SEntry& e : m_entries)
        total += e.packed.size();
    if (total > 0xFFFFFFFFu)
    {
        if (error)
            *error = "package larger than 4 GiB";
        return false;
    }
    image->assign(static_cast<size_t>(total), 0);
    u8* out = image->data();
    for (u32 i = 0; i < 16; ++i)
        out[i] = static_cast<u8>(kSignature[i]);
    StoreU32(out + CPakFile::kCountOffset, static_cast<u32>(m_entries.size()));
    u32 offset = static_cast<u32>(directoryEnd);
    u8* dir = out + CPakFile::kDirectoryOffset;
    for (const SEntry& e : m_entries)
    {
        StoreU32(dir + 0, e.hash);
        StoreU32(dir + 4, offset);
        StoreU32(dir + 8, e.unpackedSize);
        // The low 24 bits hold the packed size and the top byte the method: 1000 packed bytes with
        // method 2 give 0x020003E8.
        StoreU32(dir + 12, static_cast<u32>(e.packed.size()) | (static_cast<u32>(e.method) << 24));
        dir += CPakFile::kEntrySize;
        for (size_t k = 0; k < e.packed.size(); ++k)
            out[offset + k] = e.packed[k];
        offset += static_cast<u32>(e.packed.size());
    }
    // Only bytes from the directory offset on are XORed; the header before it stays plain.
    for (size_t k = CPakFile::kDirectoryOffset; k < image->size(); ++k)
        out[k] ^= CPakFile::kKey;
    return true;
}

bool CPakWriter::WriteFile(const std::string& path, std::string* error) const
{
    std::vector<u8> image;
    if (!Build(&image, error))
        return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
    {
        if (error)
            *error = "cannot create " + path;
        return false;
    }
    const bool written = std::fwrite(image.data(), 1, image.size(), f) == image.size();
    // The file is closed even after a short write, and a failing close also counts as failure.
    const bool closed = std::fclose(f) == 0;
    if (!(written && closed) && error)
        *error = "cannot write " + path;
    return written && closed;
}

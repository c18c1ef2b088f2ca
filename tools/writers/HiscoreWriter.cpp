/*
 * Builds the 160-byte hiscore image and scrambles it for the disk. WriteHiscoreFile runs
 * WriteHiscoreImage and then ScrambleLooseFile. A refused image leaves *out untouched, because the
 * bytes are built in a local writer and stored only on success.
 */
#include "tools/writers/HiscoreWriter.h"

#include "tools/writers/ByteWriter.h"

#include <utility>

namespace
{
constexpr size_t kRowCount = 10;
constexpr size_t kNameField = 12;
constexpr u8 kLooseFileKey = 0xE3;

bool Fail(std::string* error, const std::string& why)
{
    if (error)
        *error = why;
    return false;
}
}  // namespace

bool WriteHiscoreImage(const std::vector<SHiscoreRow>& rows, std::vector<u8>* out, std::string* error)
{
    if (rows.size() != kRowCount)
        return Fail(error, "a hiscore file holds exactly ten rows, not " + std::to_string(rows.size()));
    CByteWriter w;
    for (const SHiscoreRow& row : rows)
    {
        // The check runs in the middle of the loop, but nothing has been stored in *out yet, so a
        // late failure leaves no partial image.
        if (row.name.size() > kNameField)
            return Fail(error, "hiscore name \"" + row.name + "\" is longer than 12 bytes");
        w.Bytes(row.name.data(), row.name.size());
        w.Zeros(kNameField - row.name.size());
        // Each row is 12 name bytes plus a 4-byte score, so 16 bytes x 10 rows = 160 bytes.
        w.U32(row.score);
    }
    *out = w.Take();
    return true;
}

std::vector<u8> ScrambleLooseFile(std::vector<u8> bytes)
{
    // XOR with a fixed key is its own inverse, so the same call both scrambles and unscrambles.
    for (u8& b : bytes)
        b ^= kLooseFileKey;
    return bytes;
}

bool WriteHiscoreFile(const std::vector<SHiscoreRow>& rows, std::vector<u8>* out, std::string* error)
{
    std::vector<u8> image;
    if (!WriteHiscoreImage(rows, &image, error))
        return false;
    *out = ScrambleLooseFile(std::move(image));
    return true;
}

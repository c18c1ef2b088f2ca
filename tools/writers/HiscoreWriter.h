// Writes hiscore files: ten records, best first, each a name of at most 12
// bytes zero-padded to 12 (a 12-byte name has no terminator) and the score
// as a little-endian u32, 160 bytes in all. On disk every byte is XORed with
// the loose-file key 0xE3.
#pragma once

#include "engine/Types.h"

#include <string>
#include <vector>

struct SHiscoreRow
{
    std::string name;
    u32 score = 0;
};

// The unscrambled image. False (with a reason in *error when given) unless
// there are exactly ten rows and every name fits its 12 bytes. The rows are
// written in the order given: a loader must cope with any order.
bool WriteHiscoreImage(const std::vector<SHiscoreRow>& rows, std::vector<u8>* out, std::string* error);

// The bytes of a loose file as they lie on disk (or back: the XOR undoes itself).
std::vector<u8> ScrambleLooseFile(std::vector<u8> bytes);

// WriteHiscoreImage, scrambled for the disk.
bool WriteHiscoreFile(const std::vector<SHiscoreRow>& rows, std::vector<u8>* out, std::string* error);

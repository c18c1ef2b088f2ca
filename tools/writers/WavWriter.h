// Writes 8-bit mono PCM WAV files: the canonical 44-byte header, then the
// unsigned sample bytes (128 = silence).
#pragma once

#include "engine/Types.h"

#include <vector>

std::vector<u8> WriteWav8(const std::vector<u8>& samples, u32 rate);

// Converts signed frames (-128..127) to the unsigned bytes a WAV file holds.
std::vector<u8> ToUnsigned8(const std::vector<i8>& frames);

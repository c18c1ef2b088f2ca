// Writes 4- and 6-channel ".mod" tracker modules in the published ProTracker
// layout: 20-byte name, 31 sample headers, song length, order table,
// signature ("M.K." or "6CHN"), patterns of 64 rows, then the sample data.
#pragma once

#include "engine/Types.h"

#include <string>
#include <vector>

struct SModSample
{
    std::string name;
    std::vector<i8> data;  // an odd length is padded with one zero frame
    i8 finetune = 0;       // -8..7
    u8 volume = 64;
    u32 loopStart = 0;   // frames (even)
    u32 loopLength = 0;  // frames (even); 0 or 2 = no loop
};

struct SModCell
{
    u8 sample = 0;   // 1..31, 0 = none
    u16 period = 0;  // 0 = no note
    u8 effect = 0;
    u8 param = 0;
};

class CModSong
{
public:
    explicit CModSong(int channels = 4) : channels(channels) {}

    int channels;
    std::string name = "zarnix";
    std::vector<SModSample> samples;  // up to 31; sample number = index + 1
    std::vector<u8> orders;           // played order; pattern numbers
    int songLength = -1;              // -1: the number of orders

    // The cell at (pattern, row, channel); patterns grow as they are named.
    SModCell& Cell(int pattern, int row, int channel);
    std::vector<u8> Write() const;

private:
    std::vector<std::vector<SModCell>> m_patterns;
};

// The note periods of the published period table: octave 0 starts at 1712
// (C-0) and octave 3 at 214; Note(2, 0) is 428.
u16 ModPeriod(int octave, int note);

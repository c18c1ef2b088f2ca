// The program's command line, and the number and value readers the headless
// runner's command line shares.
#pragma once

#include <string>

#include "engine/Types.h"

// zarnix [--data DIR] [--mode N] [--frames N] [--stats] | --help
struct SHostOptions
{
    bool help = false;    // print the usage and do nothing else
    std::string dataDir;  // empty: the working folder
    i32 mode = -1;        // -1: not given; 0 full screen; 1 to 3 a window at that zoom
    u32 frames = 0;       // stop after this many frames; 0 runs until closed
    bool stats = false;   // print start-up and frame pacing figures at the end
};

// False (and a one-line reason) on an unknown option, a missing or bad value.
// A line asking for help (HelpAsked) is read as help alone.
bool ParseHostOptions(int argc, const char* const* argv, SHostOptions* options, std::string* error);

// True when "--help" (or "-h") stands anywhere on the line after the
// program's name: the usage is then all that is asked for, whatever else the
// line holds, even options or values the program would refuse.
bool HelpAsked(int argc, const char* const* argv);
// The rule of every program we ship, asked before anything else: when help
// is asked, prints usage to standard output and returns true, and the program
// ends with status 0.
bool AnswerHelp(int argc, const char* const* argv, const char* usage);

// A whole unsigned number (decimal, or hex with 0x) no larger than limit.
// Leading zeros stay decimal: "010" is ten, not an octal eight.
bool ParseNumber(const std::string& text, u64 limit, u32* value);
// The value after option argv[*i] (moving *i onto it), or false and a reason.
bool TakeValue(int argc, const char* const* argv, int* i, std::string* value, std::string* error);
bool TakeNumber(int argc, const char* const* argv, int* i, u64 limit, u32* value, std::string* error);

// The program's working folder, and running another program.
#pragma once

#include <string>

// Runs a command line through the system's shell. Its standard output is
// appended to *output when output is given. Returns the command's exit
// status, or -1 when it could not be run or did not exit normally.
//
// Only the tests and the benchmarks call it (to run the built programs, mkdemo
// and the gate scripts): the game never starts another program. It stays
// here, not in the test support, because starting a process and reading how
// it exited are the operating system's business, and only platform/ talks to
// the operating system.
int RunCommand(const std::string& command, std::string* output);

// The program's working folder by its full name; empty when it cannot be told.
std::string WorkingFolder();

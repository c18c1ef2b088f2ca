// Running another program, for the tools' and the programs' own tests.
#pragma once

#include <string>

// Runs a command line through the system's shell. Its standard output is
// appended to *output when output is given. Returns the command's exit
// status, or -1 when it could not be run or did not exit normally.
int RunCommand(const std::string& command, std::string* output);

// The program's working folder by its full name; empty when it cannot be told.
std::string WorkingFolder();

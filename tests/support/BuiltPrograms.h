// Where the programs of this build are, for tests that run them.
#pragma once

#include <string>

// The path of a program of the build ("tools/zpak", "host/zarnix"), or empty
// when it is not there.
std::string BuiltProgram(const std::string& relative);

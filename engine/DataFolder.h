// The folder that holds "data.pak" and the loose files ("game.cfg", the
// hiscore files). The working folder unless the program is told otherwise.
#pragma once

#include <string>

// Names the data folder; an empty name means the working folder.
void SetDataFolder(const std::string& dir);

// The path of a file in the data folder: "./name" by default.
std::string DataPath(const char* name);
// The data folder itself, as a person reads it: "." by default.
std::string DataFolderName();

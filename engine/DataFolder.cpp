/*
 * Keeps the data folder as one string that ends in '/', so DataPath only has to append a name.
 */
#include "engine/DataFolder.h"

namespace
{
std::string& Folder()
{
    static std::string folder = "./";
    return folder;
}
}  // namespace

void SetDataFolder(const std::string& dir)
{
    std::string& folder = Folder();
    // An empty name becomes ".", which the next step turns into "./".
    folder = dir.empty() ? std::string(".") : dir;
    if (folder.back() != '/')
        folder += '/';
}

std::string DataPath(const char* name)
{
    return Folder() + (name ? name : "");
}

std::string DataFolderName()
{
    std::string folder = Folder();
    // A folder of just "/" keeps its slash.
    if (folder.size() > 1)
        folder.pop_back();  // the '/' that DataPath joins with
    return folder;
}

// A scratch data folder for a test: created empty, made the engine's data
// folder, removed (with everything in it) when the test ends.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Types.h"

class CTempDataFolder
{
public:
    CTempDataFolder();
    ~CTempDataFolder();
    CTempDataFolder(const CTempDataFolder&) = delete;
    CTempDataFolder& operator=(const CTempDataFolder&) = delete;

    const std::string& Dir() const { return m_dir; }
    std::string Path(const std::string& name) const { return m_dir + "/" + name; }

    // Writes "data.pak" holding the given (name, bytes) entries, stored.
    bool WritePackage(const std::vector<std::pair<std::string, std::vector<u8>>>& entries);
    // Writes or reads a file of the folder as it stands on disk.
    bool WriteRaw(const std::string& name, const std::vector<u8>& bytes);
    std::vector<u8> ReadRaw(const std::string& name) const;

private:
    std::string m_dir;
};

// Scratch folders for tests: made empty under the system's temporary folder
// (TMPDIR is honoured), removed with everything in it when the test ends.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Types.h"

class CTempFolder
{
public:
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& Dir() const { return m_dir; }
    std::string Path(const std::string& name) const { return m_dir + "/" + name; }

    // Writes or reads a file of the folder as it stands on disk.
    bool WriteRaw(const std::string& name, const std::vector<u8>& bytes);
    std::vector<u8> ReadRaw(const std::string& name) const;

private:
    std::string m_dir;
};

// A scratch folder that is the engine's data folder while it lives.
class CTempDataFolder : public CTempFolder
{
public:
    CTempDataFolder();
    ~CTempDataFolder();

    // Writes "data.pak" holding the given (name, bytes) entries, each packed
    // with the given method (0: stored).
    bool WritePackage(const std::vector<std::pair<std::string, std::vector<u8>>>& entries, u8 method = 0);
};

/*
 * Scratch folders for tests. CTempFolder makes a unique folder under the system temporary folder
 * and removes it, with everything in it, on destruction. CTempDataFolder makes that folder the
 * engine's data folder for its lifetime and can write a data.pak into it.
 */
#include "tests/support/TempDataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/DataFolder.h"
#include "tools/writers/PakWriter.h"

CTempFolder::CTempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zarnix-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, hence the mutable copy; on failure m_dir stays empty.
    if (mkdtemp(pattern.data()))
        m_dir = pattern;
}

CTempFolder::~CTempFolder()
{
    std::error_code ec;
    if (!m_dir.empty())
        std::filesystem::remove_all(m_dir, ec);
}

bool CTempFolder::WriteRaw(const std::string& name, const std::vector<u8>& bytes)
{
    std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::vector<u8> CTempFolder::ReadRaw(const std::string& name) const
{
    std::ifstream in(Path(name), std::ios::binary);
    // A missing file gives an empty vector.
    return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

CTempDataFolder::CTempDataFolder()
{
    // The base constructor has already run, so Dir() is set here, or empty if no folder could be
    // made.
    SetDataFolder(Dir());
}

CTempDataFolder::~CTempDataFolder()
{
    SetDataFolder("");
}

bool CTempDataFolder::WritePackage(const std::vector<std::pair<std::string, std::vector<u8>>>& entries,
                                   u8 method)
{
    CPakWriter writer;
    std::string error;
    for (const auto& e : entries)
        if (!writer.Add(e.first, e.second, method, &error))
            return false;
    return writer.WriteFile(Path("data.pak"), &error);
}

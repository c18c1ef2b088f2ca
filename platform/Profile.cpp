/*
 * Keeps integer values in an INI-style file that is reread whole on every call, with nothing
 * cached between calls. Reads scan for the section header, then the key, matching names without
 * regard to case and trimming spaces, tabs and line ends. Writes either replace the key's line,
 * insert it at the end of its section, or append a new section, then save every line through
 * SaveThroughCommit.
 */
#include "platform/Profile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <vector>

#include "engine/CFileCommit.h"

namespace
{
std::string Trim(const std::string& text)
{
    const char* space = " \t\r\n";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string::npos)
    {
        return std::string();
    }
    const size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

bool SameName(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

// "[name]" gives name; anything else an empty string.
std::string SectionOf(const std::string& line)
{
    const std::string text = Trim(line);
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']')
    {
        return Trim(text.substr(1, text.size() - 2));
    }
    return std::string();
}

bool IsSection(const std::string& line)
{
    const std::string text = Trim(line);
    return text.size() >= 2 && text.front() == '[' && text.back() == ']';
}

// Splits "key=value"; false for lines that are no assignment.
bool SplitKey(const std::string& line, std::string* key, std::string* value)
{
    const size_t equals = line.find('=');
    // A line starting with ';' is a comment even when it holds '='. For example, "  zoom = 2 "
    // gives the key "zoom" and the value "2".
    if (equals == std::string::npos || Trim(line).empty() || Trim(line)[0] == ';')
    {
        return false;
    }
    *key = Trim(line.substr(0, equals));
    *value = Trim(line.substr(equals + 1));
    return true;
}

std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    // A missing or unreadable file reads as no lines.
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
    {
        lines.push_back(line);
    }
    return lines;
}

bool WriteLines(std::FILE* f, const std::vector<std::string>& lines)
{
    bool ok = true;
    for (const std::string& line : lines)
    {
        // Once one write fails, ok stays false and the short-circuit stops any further writes.
        ok = ok && std::fwrite(line.data(), 1, line.size(), f) == line.size() && std::fputc('\n', f) != EOF;
    }
    return ok;
}

bool MakeDirectories(const std::string& path)
{
    // Makes each folder on the way to the file, but never the last part. The search starts at 1 so
    // a leading '/' never asks for an empty name. For example, "/a/b/c.ini" makes "/a" then
    // "/a/b"; folders that already exist are fine.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
        {
            return false;
        }
    }
    return true;
}
}  // namespace

std::string CProfile::DefaultPath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is passed over in favour of HOME.
    if (config != nullptr && config[0] == '/')
    {
        return std::string(config) + "/zarnix/zarnix.ini";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
    {
        return std::string(home) + "/.config/zarnix/zarnix.ini";
    }
    return std::string();
}

u32 CProfile::GetProfileInt(const char* section, const char* key, u32 defaultValue) const
{
    if (m_path.empty())
    {
        return defaultValue;
    }
    bool inSection = false;
    for (const std::string& line : ReadLines(m_path))
    {
        if (IsSection(line))
        {
            // Each header decides afresh, so a section named twice is searched in both parts, and
            // the first matching key wins.
            inSection = SameName(SectionOf(line), section);
            continue;
        }
        std::string name, value;
        if (inSection && SplitKey(line, &name, &value) && SameName(name, key))
        {
            // strtol reads leading digits, so "12x" gives 12 and text with no digits gives 0.
            // Negative values and values above 2^31 - 1 also give 0.
            const long number = std::strtol(value.c_str(), nullptr, 10);
            return number < 0 || number > 0x7FFFFFFFL ? 0u : static_cast<u32>(number);
        }
    }
    return defaultValue;
}

bool CProfile::WriteProfileInt(const char* section, const char* key, i32 value) const
{
    if (m_path.empty() || !MakeDirectories(m_path))
    {
        return false;
    }
    std::vector<std::string> lines = ReadLines(m_path);
    // The new line uses the caller's spelling of the key and replaces the old line whole.
    const std::string entry = std::string(key) + "=" + std::to_string(value);
    bool inSection = false;
    bool written = false;
    size_t sectionEnd = lines.size();  // where a missing key of the section goes
    bool sectionFound = false;
    // The loop stops at the first matching key, or at the header after the first matching section,
    // so only that section's first run can receive the key.
    for (size_t i = 0; i < lines.size() && !written; ++i)
    {
        if (IsSection(lines[i]))
        {
            if (inSection)
            {
                sectionEnd = i;
                break;
            }
            inSection = SameName(SectionOf(lines[i]), section);
            sectionFound = sectionFound || inSection;
            continue;
        }
        std::string name, old;
        if (inSection && SplitKey(lines[i], &name, &old) && SameName(name, key))
        {
            lines[i] = entry;
            written = true;
        }
    }
    if (!written)
    {
        if (sectionFound)
        {
            // Keep the key before any blank lines that end the section.
            while (sectionEnd > 0 && Trim(lines[sectionEnd - 1]).empty())
            {
                // For example, with [settings], zoom=2, a blank line, then [other], sectionEnd
                // steps back from 3 to 2, so the key lands right after zoom=2.
                --sectionEnd;
            }
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), entry);
        }
        else
        {
            // With no such section, the section and its key are added at the end of the file.
            lines.push_back("[" + std::string(section) + "]");
            lines.push_back(entry);
        }
    }
    return SaveThroughCommit(m_path.c_str(), [&lines](std::FILE* f) { return WriteLines(f, lines); });
}

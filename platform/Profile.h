// The player's profile values (section "settings": "hide_rant", "zoom"), kept
// in an INI file under $XDG_CONFIG_HOME/zarnix/ (default ~/.config/zarnix/).
#pragma once

#include <string>

#include "engine/Types.h"

class CProfile
{
public:
    // The profile at path; an empty path keeps nothing (reads give defaults).
    explicit CProfile(std::string path) : m_path(std::move(path)) {}
    // $XDG_CONFIG_HOME/zarnix/zarnix.ini, else ~/.config/zarnix/zarnix.ini;
    // empty when neither variable is set.
    static std::string DefaultPath();

    // The value as an integer; defaultValue when the file, section or key is
    // missing; 0 when the text is not a number or is negative (as the desktop's
    // profile reader answers).
    u32 GetProfileInt(const char* section, const char* key, u32 defaultValue) const;
    // Saves the whole file as every save is made (SaveThroughCommit), so a
    // failed write never loses the player's values.
    bool WriteProfileInt(const char* section, const char* key, i32 value) const;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

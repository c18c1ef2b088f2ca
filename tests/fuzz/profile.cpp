// Fuzz target for the profile file (the INI file of the host's "zoom" and
// "hide_rant" values): reading values from any text, and writing one value
// into it.
//
// Input: one option byte (bits 0-2 pick the value written from a table of
// sections and keys, the byte times 257 is the value), then the file's text.
// After the write the value must read back, and every other value of the
// table must read as it did before.
#include "platform/Profile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <strings.h>

namespace
{
struct SName
{
    const char* section;
    const char* key;
};

// Names as the host uses them, in other cases, in other sections, with
// spaces, and empty.
constexpr SName kNames[] = {
    {"settings", "zoom"}, {"settings", "hide_rant"}, {"SETTINGS", "Zoom"},
    {"other", "zoom"},    {"settings", "a b"},       {"", "zoom"},
    {"settings", ""},     {"x y", "hide_rant"},
};
constexpr int kCount = sizeof kNames / sizeof kNames[0];
constexpr u32 kAbsent = 0xDEADBEEF;

bool SameName(const SName& a, const SName& b)
{
    return strcasecmp(a.section, b.section) == 0 && strcasecmp(a.key, b.key) == 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (size < 1)
        return 0;
    static const std::string path = FuzzPath("zarnix.ini");
    if (!FuzzWriteFile("zarnix.ini", data + 1, size - 1))
        std::abort();
    const CProfile profile(path);
    u32 before[kCount];
    for (int i = 0; i < kCount; ++i)
        before[i] = profile.GetProfileInt(kNames[i].section, kNames[i].key, kAbsent);

    const SName& written = kNames[data[0] & 7];
    const i32 value = data[0] * 257;
    if (!profile.WriteProfileInt(written.section, written.key, value))
        std::abort();
    for (int i = 0; i < kCount; ++i)
    {
        const u32 now = profile.GetProfileInt(kNames[i].section, kNames[i].key, kAbsent);
        if (now != (SameName(kNames[i], written) ? static_cast<u32>(value) : before[i]))
            std::abort();
    }
    if (CProfile("").GetProfileInt("settings", "zoom", 7) != 7)
        std::abort();
    return 0;
}

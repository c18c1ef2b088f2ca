// Fuzz target for the replay's key script: any text either parses into events
// within their ranges, in frame order, or is refused with a reason.
#include <cstdlib>
#include <string>
#include <vector>

#include "headless/ReplayCommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<SScriptedKey> keys;
    std::string error;
    if (!ParseKeyScript(text, &keys, &error))
    {
        if (error.empty())
            std::abort();
        return 0;
    }
    for (size_t i = 0; i < keys.size(); ++i)
    {
        if (keys[i].code > (keys[i].host ? 255u : 31u))
            std::abort();
        if (i > 0 && keys[i].frame < keys[i - 1].frame)
            std::abort();
    }
    return 0;
}

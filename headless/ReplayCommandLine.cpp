/*
 * Parses the replay tool's command line into SReplayOptions, reads and writes key scripts, and
 * hashes frame buffers. A script line has the form "frame down|up code". A "vk:" prefix marks a
 * host code up to 255; other codes go up to 31. Lines that are blank or start with '#' are
 * skipped. FormatKeyScript writes the same form, so its output parses back to the same events.
 */
#include "headless/ReplayCommandLine.h"

#include <algorithm>
#include <sstream>

#include "host/CommandLine.h"

bool ParseReplayOptions(int argc, const char* const* argv, SReplayOptions* options, std::string* error)
{
    bool haveData = false, haveSeed = false, haveFrames = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        bool ok = true;
        if (arg == "--data")
        {
            ok = TakeValue(argc, argv, &i, &options->dataDir, error);
            haveData = true;
        }
        else if (arg == "--seed")
        {
            ok = TakeNumber(argc, argv, &i, 0xFFFFFFFFu, &options->seed, error);
            haveSeed = true;
        }
        else if (arg == "--frames")
        {
            ok = TakeNumber(argc, argv, &i, 0xFFFFFFFFu, &options->frames, error);
            haveFrames = true;
        }
        else if (arg == "--keys")
        {
            ok = TakeValue(argc, argv, &i, &options->keysFile, error);
        }
        else if (arg == "--random-keys")
        {
            ok = TakeNumber(argc, argv, &i, 0xFFFFFFFFu, &options->randomSeed, error);
            options->randomKeys = true;
        }
        else if (arg == "--write-keys")
        {
            ok = TakeValue(argc, argv, &i, &options->writeKeysFile, error);
        }
        else if (arg == "--capture-every")
        {
            ok = TakeNumber(argc, argv, &i, 0xFFFFFFFFu, &options->captureEvery, error);
        }
        else if (arg == "--out")
        {
            ok = TakeValue(argc, argv, &i, &options->outDir, error);
        }
        else
        {
            *error = "unknown option " + arg;
            // Any unknown word, including a stray value, stops parsing at once.
            return false;
        }
        if (!ok)
        {
            return false;
        }
    }
    // Only these three options are required; every other field keeps whatever value options
    // already held.
    if (!haveData || !haveSeed || !haveFrames)
    {
        *error = "--data, --seed and --frames are needed";
        return false;
    }
    // A captureEvery of 0 passes this check without --out.
    if (options->captureEvery != 0 && options->outDir.empty())
    {
        *error = "--capture-every needs --out";
        return false;
    }
    // A run plays either the keys of a script or keys of its own.
    if (options->randomKeys && !options->keysFile.empty())
    {
        *error = "--keys and --random-keys exclude each other";
        return false;
    }
    return true;
}

bool ParseKeyScript(const std::string& text, std::vector<SScriptedKey>* keys, std::string* error)
{
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    std::vector<SScriptedKey> parsed;
    while (std::getline(lines, line))
    {
        ++lineNumber;
        std::istringstream words(line);
        std::string frame, direction, code, extra;
        words >> frame;
        // Only the first word is checked for '#'. So "5 down 3 # x" still fails, because of the
        // extra word.
        if (frame.empty() || frame[0] == '#')
        {
            continue;
        }
        words >> direction >> code;
        SScriptedKey key;
        // !(words >> extra) rejects any trailing word, and a missing direction fails the down/up
        // test.
        bool ok = !(words >> extra) && ParseNumber(frame, 0xFFFFFFFFu, &key.frame) &&
                  (direction == "down" || direction == "up");
        key.down = direction == "down";
        // "vk:200" is host code 200, while a bare "200" fails, because game codes stop at 31.
        if (ok && code.compare(0, 3, "vk:") == 0)
        {
            key.host = true;
            ok = ParseNumber(code.substr(3), 255, &key.code);
        }
        else if (ok)
        {
            ok = ParseNumber(code, 31, &key.code);
        }
        if (!ok)
        {
            *error = "key script line " + std::to_string(lineNumber) + ": \"" + line + "\"";
            // On failure, *keys is left as it was.
            return false;
        }
        parsed.push_back(key);
    }
    // The stable sort keeps file order within a frame, which is the order CFrameDriver delivers
    // events of one frame in.
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const SScriptedKey& a, const SScriptedKey& b) { return a.frame < b.frame; });
    *keys = std::move(parsed);
    return true;
}

std::string FormatKeyScript(const std::vector<SScriptedKey>& keys)
{
    std::string text;
    for (const SScriptedKey& k : keys)
    {
        text += std::to_string(k.frame);
        text += k.down ? " down " : " up ";
        if (k.host)
            text += "vk:";
        text += std::to_string(k.code);
        text += '\n';
    }
    return text;
}

// Each pixel is folded in as its low byte and then its high byte: xor the byte in, then multiply
// by the constant. This makes the result independent of the host's byte order. A count of 0
// returns the starting value.
u64 HashFrameBuffer(const u16* pixels, size_t count)
{
    u64 hash = 0xCBF29CE484222325ull;
    for (size_t i = 0; i < count; ++i)
    {
        hash = (hash ^ (pixels[i] & 0xFF)) * 0x100000001B3ull;
        hash = (hash ^ (pixels[i] >> 8)) * 0x100000001B3ull;
    }
    return hash;
}

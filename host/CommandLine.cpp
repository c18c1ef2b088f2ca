/*
 * Reads the program's command line into SHostOptions. ParseHostOptions walks argv once and hands
 * each option that needs a value to TakeValue or TakeNumber, which move the shared index onto that
 * value and fill in a one-line reason when they fail. HelpAsked is checked before the walk, so a
 * help request wins over any bad option on the same line. ParseNumber is the one number reader,
 * bounded by a limit the caller gives.
 */
#include "host/CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool HelpAsked(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
        {
            return true;
        }
    }
    return false;
}

bool AnswerHelp(int argc, const char* const* argv, const char* usage)
{
    if (!HelpAsked(argc, argv))
    {
        return false;
    }
    std::fputs(usage, stdout);
    const size_t length = std::strlen(usage);
    if (length == 0 || usage[length - 1] != '\n')
    {
        std::fputc('\n', stdout);
    }
    return true;
}

bool ParseNumber(const std::string& text, u64 limit, u32* value)
{
    // A sign is refused before strtoull sees it, because strtoull accepts "-1" and wraps it to a
    // huge unsigned value.
    if (text.empty() || text[0] == '-' || text[0] == '+')
    {
        return false;
    }
    // Base 10 rather than 0 keeps "010" ten. A bare "0x" (size 2) is read as decimal and fails at
    // the 'x'.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    errno = 0;
    char* end = nullptr;
    const unsigned long long number = std::strtoull(text.c_str(), &end, hex ? 16 : 10);
    // errno catches overflow of unsigned long long, end at the start means no digits, and *end
    // catches trailing text. For example, "--mode 4" with limit 3 fails only the last test.
    if (errno != 0 || end == text.c_str() || *end != '\0' || number > limit)
    {
        return false;
    }
    *value = static_cast<u32>(number);
    return true;
}

bool TakeValue(int argc, const char* const* argv, int* i, std::string* value, std::string* error)
{
    // The option is the last word on the line, so *i is left on it.
    if (*i + 1 >= argc)
    {
        *error = std::string(argv[*i]) + " needs a value";
        return false;
    }
    *i += 1;
    *value = argv[*i];
    return true;
}

bool TakeNumber(int argc, const char* const* argv, int* i, u64 limit, u32* value, std::string* error)
{
    std::string text;
    if (!TakeValue(argc, argv, i, &text, error))
    {
        return false;
    }
    if (!ParseNumber(text, limit, value))
    {
        *error = std::string(argv[*i - 1]) + ": bad number \"" + text + "\"";
        return false;
    }
    return true;
}

bool ParseHostOptions(int argc, const char* const* argv, SHostOptions* options, std::string* error)
{
    if (HelpAsked(argc, argv))
    {
        options->help = true;
        return true;  // whatever else the line holds, the usage is all that is asked for
    }
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        u32 number = 0;
        if (arg == "--data")
        {
            if (!TakeValue(argc, argv, &i, &options->dataDir, error))
            {
                return false;
            }
        }
        else if (arg == "--mode")
        {
            // A limit of 3 keeps the mode in 0..3, so the -1 meaning "not given" can never come
            // from the line.
            if (!TakeNumber(argc, argv, &i, 3, &number, error))
            {
                return false;
            }
            options->mode = static_cast<i32>(number);
        }
        else if (arg == "--frames")
        {
            // The limit is the whole u32 range, so the narrowing cast in ParseNumber loses nothing
            // here.
            if (!TakeNumber(argc, argv, &i, 0xFFFFFFFFu, &options->frames, error))
            {
                return false;
            }
        }
        else if (arg == "--stats")
        {
            options->stats = true;
        }
        else
        {
            *error = "unknown option " + arg;
            return false;
        }
    }
    return true;
}

/*
 * Checks the main program's command line: which options it takes and what it keeps from them, what
 * it has when none are given, the error texts for bad input, and the rule that a request for help
 * succeeds wherever it appears.
 */
#include <gtest/gtest.h>

#include "host/CommandLine.h"

namespace
{
// N comes from the array, so argc always matches the strings given.
template <size_t N> bool Host(const char* const (&argv)[N], SHostOptions* options, std::string* error)
{
    return ParseHostOptions(static_cast<int>(N), argv, options, error);
}
}  // namespace

TEST(CommandLineTest, ProgramOptions)
{
    SHostOptions options;
    std::string error;
    const char* const all[] = {"zarnix", "--data", "demo", "--mode", "2", "--frames", "5", "--stats"};
    ASSERT_TRUE(Host(all, &options, &error)) << error;
    EXPECT_EQ(options.dataDir, "demo");
    EXPECT_EQ(options.mode, 2);
    EXPECT_EQ(options.frames, 5u);
    EXPECT_TRUE(options.stats);

    // With no options, mode is -1 and stats is off.
    SHostOptions none;
    const char* const bare[] = {"zarnix"};
    ASSERT_TRUE(Host(bare, &none, &error));
    EXPECT_EQ(none.mode, -1);
    EXPECT_FALSE(none.stats);

    // Mode 4 is refused.
    const char* const badMode[] = {"zarnix", "--mode", "4"};
    EXPECT_FALSE(Host(badMode, &options, &error));
    // An option at the end with no value after it.
    const char* const noValue[] = {"zarnix", "--data"};
    EXPECT_FALSE(Host(noValue, &options, &error));
    EXPECT_EQ(error, "--data needs a value");
    const char* const unknown[] = {"zarnix", "--fast"};
    EXPECT_FALSE(Host(unknown, &options, &error));
    // A negative frame count is refused, not wrapped to a large unsigned value.
    const char* const negative[] = {"zarnix", "--frames", "-1"};
    EXPECT_FALSE(Host(negative, &options, &error));

    // Asking for the usage is no mistake, whatever else the line holds.
    for (const char* help : {"--help", "-h"})
    {
        SHostOptions asked;
        const char* const line[] = {"zarnix", "--mode", "1", help, "--fast"};
        ASSERT_TRUE(Host(line, &asked, &error)) << help << ": " << error;
        EXPECT_TRUE(asked.help) << help;
        // Also after what the parser would refuse.
        SHostOptions late;
        // Help still wins after mode 9 and the unknown "--fast", both of which are refused on
        // their own.
        const char* const refused[] = {"zarnix", "--mode", "9", "--fast", help};
        ASSERT_TRUE(Host(refused, &late, &error)) << help << ": " << error;
        EXPECT_TRUE(late.help) << help;
    }
    EXPECT_FALSE(none.help);
}

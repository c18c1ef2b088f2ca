// mkseeds, the fuzz targets' seed writer: a folder of seeds for every target
// in tests/fuzz/ and for nothing else, so that a target added without a
// writer in its table (tests/fuzz/mkseeds/SeedWriters.h), or a writer left
// behind by a target taken away, is caught; and every seed it writes is
// committed in tests/fuzz/corpus/ with the same bytes, so the corpus the
// fuzz runs start from does not go stale when the data it mirrors changes
// (run `build/tests/mkseeds tests/fuzz/corpus` to bring it up to date).
#include "platform/Process.h"

#include <gtest/gtest.h>

#include "tests/support/BuiltPrograms.h"
#include "tests/support/TempDataFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
std::vector<char> Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

class FuzzSeeds : public ::testing::Test
{
protected:
    // Runs the built mkseeds into `seeds`.
    void WriteSeeds(const fs::path& seeds)
    {
        const std::string mkseeds = BuiltProgram("tests/mkseeds");
        ASSERT_FALSE(mkseeds.empty()) << "mkseeds is not built";
        ASSERT_FALSE(m_scratch.Dir().empty());
        std::string output;
        ASSERT_EQ(RunCommand("'" + mkseeds + "' '" + seeds.string() + "' 2>&1", &output), 0) << output;
    }
    CTempFolder m_scratch;
};
}  // namespace

TEST_F(FuzzSeeds, EveryFuzzTargetGetsSeedsAndNothingElseDoes)
{
    const fs::path seeds = fs::path(m_scratch.Dir()) / "seeds";
    ASSERT_NO_FATAL_FAILURE(WriteSeeds(seeds));

    std::set<std::string> targets, folders;
    std::error_code ec;
    for (const fs::directory_entry& e :
         fs::directory_iterator(fs::path(ZARNIX_SOURCE_DIR) / "tests/fuzz", ec))
        if (e.path().extension() == ".cpp")
            targets.insert(e.path().stem().string());
    ASSERT_FALSE(ec) << ec.message();
    ASSERT_GE(targets.size(), 38u) << "the fuzz targets were not found";
    for (const fs::directory_entry& e : fs::directory_iterator(seeds, ec))
    {
        folders.insert(e.path().filename().string());
        EXPECT_FALSE(fs::is_empty(e.path())) << e.path();
    }
    ASSERT_FALSE(ec) << ec.message();
    for (const std::string& target : targets)
        EXPECT_EQ(folders.count(target), 1u) << "no seeds for the fuzz target " << target;
    for (const std::string& folder : folders)
        EXPECT_EQ(targets.count(folder), 1u) << "seeds for no fuzz target: " << folder;
}

TEST_F(FuzzSeeds, TheCommittedCorpusHoldsEverySeedAsWritten)
{
    const fs::path seeds = fs::path(m_scratch.Dir()) / "seeds";
    ASSERT_NO_FATAL_FAILURE(WriteSeeds(seeds));
    const fs::path corpus = fs::path(ZARNIX_SOURCE_DIR) / "tests/fuzz/corpus";
    int compared = 0;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(seeds, ec))
    {
        if (!e.is_regular_file())
            continue;
        const fs::path committed = corpus / fs::relative(e.path(), seeds);
        ASSERT_TRUE(fs::exists(committed)) << committed << " is not committed";
        EXPECT_TRUE(Bytes(committed) == Bytes(e.path())) << committed << " is stale";
        ++compared;
    }
    ASSERT_FALSE(ec) << ec.message();
    EXPECT_GE(compared, 38) << "mkseeds wrote too few seeds to compare";
}

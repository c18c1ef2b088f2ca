// The zpak program, run as a user would.
#include "engine/CPakFile.h"
#include "platform/Process.h"

#include <gtest/gtest.h>

#include "tests/support/BuiltPrograms.h"
#include "tests/support/TempDataFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<u8>;

// Empty when the program has not been built, which SetUp turns into a failure.
std::string ToolPath()
{
    return BuiltProgram("tools/zpak");
}

// Each test gets a fresh temporary folder, and Run executes zpak inside it, so the relative names
// in the arguments resolve there.
class Zpak : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_tool = ToolPath();
        if (m_tool.empty())
            FAIL() << "zpak is not built";
        m_dir = m_folder.Dir();
        ASSERT_FALSE(m_dir.empty());
    }

    // Runs zpak with the arguments; its stdout in *out, stderr in *err.
    int Run(const std::string& args, std::string* out = nullptr, std::string* err = nullptr)
    {
        // Standard error goes to a file in the folder and is read back afterwards, so the captured
        // text holds only zpak's standard output.
        const std::string errFile = m_dir + "/stderr.txt";
        // Sanitizer reports exit with their own codes, told apart from zpak's 1.
        const std::string command = "cd '" + m_dir + "' && ASAN_OPTIONS=\"$ASAN_OPTIONS:exitcode=86\" " +
                                    "UBSAN_OPTIONS=\"$UBSAN_OPTIONS:exitcode=87\" '" + m_tool + "' " + args +
                                    " 2>'" + errFile + "'";
        std::string text;
        const int status = RunCommand(command, &text);
        if (out)
            *out = text;
        if (err)
        {
            // The redirect rewrites this file on every run, so it holds only the latest run's
            // errors.
            const Bytes e = Read("stderr.txt");
            err->assign(e.begin(), e.end());
        }
        return status;
    }
    void Write(const std::string& name, const Bytes& data) { m_folder.WriteRaw(name, data); }
    Bytes Read(const std::string& name) { return m_folder.ReadRaw(name); }

    CTempFolder m_folder;
    std::string m_tool;
    std::string m_dir;
};

// Repeats the text "tile " in five of every nine bytes and fills the other four from a linear
// congruential sequence, so the same seed always gives the same bytes.
Bytes Sample(size_t n, u32 seed)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        // seed >> 27 keeps the top 5 bits, so the filler bytes range over 0..31.
        b[i] = (i % 9 < 5) ? static_cast<u8>("tile "[i % 5]) : static_cast<u8>(seed >> 27);
    }
    return b;
}

// Counts newline characters, so a last line without a newline is not counted.
int Lines(const std::string& text)
{
    int n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}
}  // namespace

TEST_F(Zpak, PackListExtractRoundTrip)
{
    const Bytes a = Sample(12345, 1), b = Sample(7, 2), c = Sample(70000, 3);
    Write("a.dat", a);
    Write("b.dat", b);
    ASSERT_TRUE(std::filesystem::create_directory(m_dir + "/sub"));
    Write("sub/c.dat", c);
    for (const char* method : {"0", "2"})
    {
        SCOPED_TRACE(method);
        ASSERT_EQ(Run(std::string("pack out.pak --method ") + method + " a.dat b.dat sub/c.dat"), 0);
        std::string listing;
        ASSERT_EQ(Run("list out.pak", &listing), 0);
        ASSERT_EQ(Lines(listing), 3);
        // index, hash in hex, offset, unpacked size, packed size, method
        u32 index = 9, hash = 0, offset = 0, unpacked = 0, packed = 0, m = 9;
        ASSERT_EQ(
            std::sscanf(listing.c_str(), "%u %x %u %u %u %u", &index, &hash, &offset, &unpacked, &packed, &m),
            6);
        EXPECT_EQ(index, 0u);
        EXPECT_EQ(hash, CPakFile::HashName("a.dat"));
        // The first body follows the 20-byte header and three 16-byte directory entries, at 68.
        EXPECT_EQ(offset, 20u + 3 * 16);
        EXPECT_EQ(unpacked, 12345u);
        // The method argument is a single digit, so '0' or '2' minus '0' gives the expected
        // number.
        EXPECT_EQ(m, static_cast<u32>(method[0] - '0'));

        ASSERT_EQ(Run("extract out.pak a.dat a.out"), 0);
        EXPECT_EQ(Read("a.out"), a);
        ASSERT_EQ(Run("extract out.pak c.dat"), 0);  // OUT defaults to the name
        EXPECT_EQ(Read("c.dat"), c);
        ASSERT_EQ(Run("extract '" + m_dir + "/out.pak' b.dat b.out"), 0);
        EXPECT_EQ(Read("b.out"), b);
    }
}

TEST_F(Zpak, ErrorsGiveOneLineAndNonZero)
{
    Write("a.dat", Sample(3000, 4));
    Write("empty.dat", {});
    ASSERT_EQ(Run("pack good.pak --method 2 a.dat"), 0);
    Bytes image = Read("good.pak");
    ASSERT_GT(image.size(), 100u);
    // Cut at 30 bytes, the file ends inside entry 0 of the directory, which starts at 20; the
    // second copy loses only the last data byte.
    Write("cut-dir.pak", Bytes(image.begin(), image.begin() + 30));
    Write("cut-data.pak", Bytes(image.begin(), image.end() - 1));
    Bytes unknown = image;
    // Directory bytes are stored xor 0xE3, so this stores the plain value 5 in the method byte.
    unknown[20 + 15] = static_cast<u8>(5 ^ 0xE3);  // method byte of entry 0
    Write("unknown.pak", unknown);
    Bytes far = image;
    far[20 + 7] = static_cast<u8>(0x7F ^ 0xE3);  // offset past the end
    Write("far.pak", far);

    // Every case must fail with a nonzero status and exactly one stderr line that starts with
    // "zpak: ". The cases include a bad method number, an empty input, a name given twice, and an
    // output folder that does not exist.
    const char* const cases[] = {
        "",
        "frobnicate",
        "list",
        "list absent.pak",
        "list cut-dir.pak",
        "extract good.pak missing.dat",
        "extract cut-data.pak a.dat",
        "extract unknown.pak a.dat",
        "extract far.pak a.dat",
        "pack x.pak",
        "pack x.pak --method 3 a.dat",
        "pack x.pak empty.dat",
        "pack x.pak a.dat a.dat",
        "pack x.pak absent.dat",
        "extract good.pak a.dat no/such/folder/out",
    };
    for (const char* args : cases)
    {
        SCOPED_TRACE(args);
        std::string err;
        const int code = Run(args, nullptr, &err);
        EXPECT_GT(code, 0);
        EXPECT_EQ(Lines(err), 1) << err;
        EXPECT_EQ(err.rfind("zpak: ", 0), 0u) << err;
    }
    // A damaged entry does not stop the listing.
    std::string listing;
    // The package with the unknown method still lists its single entry and exits with 0.
    EXPECT_EQ(Run("list unknown.pak", &listing), 0);
    EXPECT_EQ(Lines(listing), 1);
}

// Damaged packages (bytes of the directory and data changed, the file cut)
// give an answer or an error, never a crash.
TEST_F(Zpak, DamagedPackagesNeverCrash)
{
    Write("a.dat", Sample(2000, 5));
    Write("b.dat", Sample(500, 6));
    ASSERT_EQ(Run("pack good.pak --method 2 a.dat b.dat"), 0);
    const Bytes good = Read("good.pak");
    // A fixed seed makes every round damage the same bytes on every run, so a failure can be
    // reproduced.
    u32 seed = 99;
    for (int round = 0; round < 40; ++round)
    {
        SCOPED_TRACE(round);
        Bytes bad = good;
        for (int k = 0; k < 3; ++k)
        {
            seed = seed * 1664525u + 1013904223u;
            // Mostly the directory (bytes 16-51), sometimes the data.
            const size_t at = (seed >> 8) % 4 != 0 ? 16 + (seed >> 12) % 36 : (seed >> 12) % bad.size();
            bad[at] = static_cast<u8>(seed >> 24);
        }
        // Rounds 4, 9, 14 and so on also cut the file to a length below its size, which can be
        // zero.
        if (round % 5 == 4)
            bad.resize((seed >> 4) % bad.size());
        Write("bad.pak", bad);
        const int list = Run("list bad.pak");
        // Only 0 and 1 pass; the sanitizer exit codes 86 and 87, or a signal, fail the check.
        EXPECT_TRUE(list == 0 || list == 1);
        for (const char* name : {"a.dat", "b.dat"})
        {
            const int extract = Run(std::string("extract bad.pak ") + name + " out.dat");
            EXPECT_TRUE(extract == 0 || extract == 1) << name;
        }
    }
}

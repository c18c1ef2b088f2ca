// zpak: lists, extracts and builds "data.pak" packages.
//
//   zpak list FILE                          one line per entry: index, hash,
//                                           offset, unpacked size, packed
//                                           size, method
//   zpak extract FILE NAME [OUT]            the unpacked entry NAME (OUT
//                                           defaults to NAME)
//   zpak pack OUT [--method 0|2] FILE...    a package of the files, named by
//                                           their base names
//
// Any error prints one line on stderr and exits non-zero.
#include "engine/CPakFile.h"
#include "engine/DataFolder.h"
#include "host/CommandLine.h"
#include "tools/writers/PakWriter.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{
// Printed for --help and for every usage error (exit code 2), so keep it in step with the argument
// checks in main and Pack.
constexpr const char* kUsage = "usage: zpak list FILE | zpak extract FILE NAME [OUT] | zpak pack OUT "
                               "[--method 0|2] FILE... | zpak --help";

// Returns the code so callers can write "return Fail(...)". Usage errors pass 2 and runtime
// failures take the default of 1.
int Fail(const std::string& message, int code = 1)
{
    std::fprintf(stderr, "zpak: %s\n", message.c_str());
    return code;
}

std::string BaseName(const std::string& path)
{
    // Only '/' counts as a separator, so "in/a.bin" gives "a.bin", a path ending in '/' gives an
    // empty name, and a path with backslashes stays whole.
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Opens the package at path: the reader looks in the data folder, so the
// folder is the path's own.
bool OpenPackage(const std::string& path, std::unique_ptr<CPakFile>* pak)
{
    const size_t slash = path.find_last_of('/');
    SetDataFolder(slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1));
    *pak = std::make_unique<CPakFile>(BaseName(path).c_str());
    return (*pak)->Open(nullptr);
}

int List(const std::string& path)
{
    std::unique_ptr<CPakFile> pak;
    if (!OpenPackage(path, &pak))
        return Fail("cannot open package " + path + " (absent, empty or its directory is cut short)");
    for (u32 i = 0; i < pak->Count(); ++i)
    {
        const CPakEntry e = pak->Entry(i);
        std::printf("%u %08x %u %u %u %u\n", i, e.hash, e.offset, e.unpackedSize, e.packedSize, e.method);
    }
    return 0;
}

bool WriteWhole(const std::string& path, const u8* data, size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // An empty entry skips fwrite and still creates an empty file. fclose runs even after a failed
    // write, and its result is checked because buffered write errors can surface only at close.
    const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
    return (std::fclose(f) == 0) && written;
}

int Extract(const std::string& path, const std::string& name, const std::string& out)
{
    std::unique_ptr<CPakFile> pak;
    if (!OpenPackage(path, &pak))
        return Fail("cannot open package " + path + " (absent, empty or its directory is cut short)");
    const i32 index = pak->Find(name.c_str());
    if (index < 0)
        return Fail("no entry named \"" + name + "\" in " + path);
    const CPakEntry e = pak->Entry(static_cast<u32>(index));
    // The entry is checked before the buffer is allocated, so an entry whose data lies past the
    // package end is refused without allocating its stated unpacked size.
    if (!pak->EntryFits(static_cast<u32>(index)))
        return Fail("entry \"" + name + "\" is damaged (method " + std::to_string(e.method) +
                    ", or its data lies past the end of the package)");
    // The nothrow form yields null instead of throwing, so the check below reports the failure. A
    // size of 0 is raised to 1 so the buffer is never a zero-length array, while Extract and
    // WriteWhole still receive 0.
    std::unique_ptr<u8[]> buffer(new (std::nothrow) u8[e.unpackedSize == 0 ? 1 : e.unpackedSize]);
    if (!buffer)
        return Fail("no memory for " + std::to_string(e.unpackedSize) + " bytes");
    if (!pak->Extract(static_cast<u32>(index), buffer.get(), e.unpackedSize))
        return Fail("entry \"" + name + "\" does not unpack (damaged data)");
    if (!WriteWhole(out, buffer.get(), e.unpackedSize))
        return Fail("cannot write " + out);
    return 0;
}

bool ReadWhole(const std::string& path, std::vector<u8>* data)
{
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return false;
    // Stream-buffer iterators copy the bytes raw, with no whitespace skipping. Hitting end of file
    // sets eof and fail but not bad, so a normal full read returns true.
    data->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return !f.bad();
}

int Pack(const std::vector<std::string>& args)
{
    // args: OUT [--method 0|2] FILE...
    if (args.empty())
        return Fail(kUsage, 2);
    const std::string out = args[0];
    u8 method = 0;
    std::vector<std::string> files;
    for (size_t i = 1; i < args.size(); ++i)
    {
        // The option may appear anywhere after OUT, the last one wins, and it applies to every
        // file. For example, "2" becomes '2' - '0' = 2. Any other argument, even one starting with
        // '-', is taken as a file.
        if (args[i] == "--method")
        {
            if (i + 1 >= args.size() || (args[i + 1] != "0" && args[i + 1] != "2"))
                return Fail("--method takes 0 or 2", 2);
            method = static_cast<u8>(args[++i][0] - '0');
            continue;
        }
        files.push_back(args[i]);
    }
    if (files.empty())
        return Fail("no files to pack", 2);
    CPakWriter writer;
    std::string error;
    for (const std::string& file : files)
    {
        std::vector<u8> data;
        if (!ReadWhole(file, &data))
            return Fail("cannot read " + file);
        // The first failed read or Add returns at once, so WriteFile is never reached and no
        // package is written.
        if (!writer.Add(BaseName(file), data, method, &error))
            return Fail(error);
    }
    if (!writer.WriteFile(out, &error))
        return Fail(error);
    return 0;
}
}  // namespace

int main(int argc, char** argv)
{
    // Checked before any other argument handling, so a help request exits with 0 whatever else is
    // given.
    if (AnswerHelp(argc, argv, kUsage))
        return 0;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return Fail(kUsage, 2);
    const std::string command = args[0];
    // The argument counts must match exactly, otherwise control falls through to the usage error.
    // Pack checks its own arguments.
    if (command == "list" && args.size() == 2)
        return List(args[1]);
    if (command == "extract" && (args.size() == 3 || args.size() == 4))
        return Extract(args[1], args[2], args.size() == 4 ? args[3] : args[2]);
    if (command == "pack")
        return Pack(std::vector<std::string>(args.begin() + 1, args.end()));
    return Fail(kUsage, 2);
}

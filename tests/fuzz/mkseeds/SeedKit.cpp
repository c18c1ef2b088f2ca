/*
 * Shared helpers for the seed writers. CSeedFolder writes each seed as a file in its folder,
 * counting the files it writes and remembering any failure. The free functions build input bytes
 * by joining, length-prefixing and packing parts in the layouts the fuzz targets read. They also
 * make fixed sample data: pictures, frame sets, a long text and a command list.
 */
#include "tests/fuzz/mkseeds/SeedKit.h"

#include "tools/writers/ByteWriter.h"
#include "tools/writers/PicWriter.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>

namespace fs = std::filesystem;

CSeedFolder::CSeedFolder(fs::path dir, fs::path scratch)
    : m_dir(std::move(dir)), m_scratch(std::move(scratch))
{
}

void CSeedFolder::Put(const char* name, const Bytes& bytes)
{
    std::error_code ec;
    // The error code keeps a failed create from throwing; that failure then shows up as a failed
    // write below, which Fail reports. Creating the folder again on each call is harmless.
    fs::create_directories(m_dir, ec);
    std::ofstream out(m_dir / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream's state covers both the open and the write, so a failure of either skips the
    // count and sets the failure flag.
    if (!out)
        Fail("cannot write " + (m_dir / name).string());
    else
        ++m_written;
}

void CSeedFolder::Fail(const std::string& why)
{
    std::fprintf(stderr, "mkseeds: %s\n", why.c_str());
    m_failed = true;
}

Bytes ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file leaves the stream failed, so this gives an empty vector instead
    // of an error.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes Cat(Bytes head, const Bytes& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

Bytes LengthPrefixed(const std::vector<Bytes>& files)
{
    CByteWriter out;
    for (const Bytes& f : files)
        out.U32(static_cast<u32>(f.size())).Bytes(f);
    return out.Take();
}

Bytes TemplateParams(const Bytes& templ)
{
    // A template shorter than its 8-byte head gives no parameters at all rather than a partial
    // slice.
    return templ.size() < 8 ? Bytes() : Bytes(templ.begin() + 8, templ.end());
}

Bytes ActorInput(u8 control, const Bytes& record, const Bytes& templ)
{
    return Cat(Cat({control, static_cast<u8>(record.size())}, record), templ);
}

Bytes ThreePartInput(u8 control, const Bytes& first, const Bytes& second, const Bytes& rest)
{
    Bytes input = {control, static_cast<u8>(first.size()), static_cast<u8>(second.size())};
    for (const Bytes* part : {&first, &second, &rest})
        input.insert(input.end(), part->begin(), part->end());
    return input;
}

Bytes Picture(u32 width, u32 height, u8 first)
{
    SPicture p;
    p.width = width;
    p.height = height;
    for (u32 i = 0; i < 256; ++i)
        p.palette[i] = static_cast<u16>(i * 0x0841);
    for (u32 i = 0; i < width * height; ++i)
        p.pixels.push_back(static_cast<u8>(first + i));
    return WritePic(p);
}

std::vector<SFrameSetDesc> FrameSets()
{
    SFrameSetDesc a;
    a.width = 8;
    a.height = 8;
    a.angle = 0x4000;
    a.length = 12;
    a.frames = {Bytes(64, 1), Bytes(64, 2)};
    // Zeroes indices 0, 9, …, 63, which are the 8 pixels of the 8 x 8 frame's diagonal.
    for (u32 i = 0; i < 64; i += 9)
        a.frames[1][i] = 0;
    SFrameSetDesc b;
    b.width = 16;
    b.height = 4;
    b.frames = {Bytes(64, 3), Bytes(64, 4), Bytes(64, 5)};
    SFrameSetDesc c;
    c.width = 3;
    c.height = 5;
    c.angle = 0xC080;
    c.length = 300;
    c.frames = {Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}};
    return {a, b, c};
}

Bytes LongText()
{
    std::string text;
    for (u32 i = 0; text.size() < 60000; ++i)
    {
        const u32 x = i * 2654435761u >> 20, y = i * 40503u % 336;
        text += "object " + std::to_string(i % 97) + " at " + std::to_string(x) + "," + std::to_string(y);
        // The test for 7 comes first, so a line like 35, a multiple of both, gets only " wave".
        text += i % 7 == 0 ? " wave\n" : i % 5 == 0 ? " turret turret\n" : "\n";
    }
    return Bytes(text.begin(), text.end());
}

const std::vector<u32> kEveryCommand = {0x01000001, 0x87000002, 0x82000401, 0x86000002,
                                        0x85100010, 0x84000007, 0x02010100, 0x50020001,
                                        0x40000003, 0x01000002, 0xC0000000};

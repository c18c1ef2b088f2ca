// Fuzz target for "game.cfg": the engine's settings and the game's options
// loaded from a file of any bytes, and from files our saver wrote.
//
// First the input is the file as it lies on disk. A load that refuses it must
// leave every value as it was; one that takes it must save and load again to
// the same values. Then the input gives the values themselves (the 84 bytes
// of the settings and options images): they are saved, must load back
// unchanged, and must be refused once a bit of the saved body is flipped
// (the file's check word no longer adds up).
#include "engine/ByteStream.h"
#include "engine/CSettings.h"
#include "frontend/CGameOptions.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace
{
constexpr u32 kBaseSize = CSettings::kImageSize;
constexpr u32 kGameSize = CSettings::kImageSize + CGameOptions::kImageSize;

// The values of a settings block as its own Write lays them out.
std::vector<u8> Image(CApplication& engine, CSettings& s, bool game)
{
    std::vector<u8> image(game ? kGameSize : kBaseSize);
    s.CSettings::Write(&engine, image.data());
    if (game)
        s.Write(&engine, image.data() + kBaseSize);
    return image;
}

std::vector<u8> ReadSettingsFile()
{
    std::ifstream in(FuzzPath("game.cfg"), std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Loads the file into s; checks refusal and acceptance as described above.
void CheckLoad(CApplication& engine, CSettings& s, bool game, size_t fileSize)
{
    const std::vector<u8> before = Image(engine, s, game);
    if (!s.Load(&engine))
    {
        if (Image(engine, s, game) != before)
            std::abort();
        return;
    }
    // The file holds the check word and the image of each part, as large as
    // the part itself says.
    if (fileSize != 4u + s.CSettings::Read(&engine, nullptr) + s.Read(&engine, nullptr))
        std::abort();
    const std::vector<u8> taken = Image(engine, s, game);
    if (!s.Save(&engine))
        std::abort();
    s.Reset();
    if (!s.Load(&engine) || Image(engine, s, game) != taken)
        std::abort();
}

void CheckSaved(CApplication& engine, const u8* data, size_t size)
{
    std::vector<u8> values(kGameSize, 0);
    std::copy(data, data + std::min<size_t>(size, kGameSize), values.begin());
    static CGameOptions writer, reader;
    writer.CSettings::Read(&engine, values.data());
    writer.Read(&engine, values.data() + kBaseSize);
    if (!writer.Save(&engine))
        std::abort();
    reader.Reset();
    if (!reader.Load(&engine) || Image(engine, reader, true) != Image(engine, writer, true))
        std::abort();

    // One bit of the body flipped: the sum cannot match any more.
    std::vector<u8> file = ReadSettingsFile();
    if (file.size() != kGameSize + 4)
        std::abort();
    const u32 at = size >= kGameSize + 2 ? LoadU16(data + kGameSize) : static_cast<u32>(size);
    file[4 + (at >> 3) % kGameSize] ^= static_cast<u8>(1u << (at & 7));
    reader.Reset();
    const std::vector<u8> defaults = Image(engine, reader, true);
    if (!FuzzWriteFile("game.cfg", file.data(), file.size()) || reader.Load(&engine) ||
        Image(engine, reader, true) != defaults)
        std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    CApplication& engine = FuzzEngine();
    static CSettings base;
    static CGameOptions game;
    if (!FuzzWriteFile("game.cfg", data, size))
        std::abort();
    base.Reset();
    CheckLoad(engine, base, false, size);
    if (!FuzzWriteFile("game.cfg", data, size))  // a load that took it saved it again
        std::abort();
    game.Reset();
    CheckLoad(engine, game, true, size);
    CheckSaved(engine, data, size);
    return 0;
}

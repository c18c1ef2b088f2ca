/*
 * Turns the settings into a fixed-size little-endian image and saves or loads it as a loose file.
 * Calls with a null image only return the image size, which Load and Save use to size the body
 * from this class's image and the one reached by the unqualified call. The file is a plain u32
 * check word, the byte sum of the unscrambled body, followed by the body XORed word by word with
 * the engine's random sequence seeded from that check word and the size. Load undoes the XOR with
 * the same seed and then compares the sum.
 */
#include "engine/CSettings.h"

#include <cstring>
#include <vector>

#include "engine/ByteStream.h"
#include "engine/CEngine.h"
#include "engine/CHeap.h"
#include "engine/CKeyInput.h"
#include "engine/CPakFile.h"

CSettings::CSettings()
{
    Reset();
}

void CSettings::Reset()
{
    reserved = 0;
    settingsWord = 0;
    CKeyMap::SetDefaultKeys(hostKeys);
    effectsVolume = 125;
    musicVolume = 100;
    language = 127;
    option = 0;
    std::memset(reservedBytes, 0, sizeof reservedBytes);
}

u32 CSettings::Read(CEngine* engine, const u8* image)
{
    (void)engine;
    if (!image)
        return kImageSize;
    reserved = LoadU16(image + 4);
    settingsWord = LoadU16(image + 6);
    effectsVolume = LoadU16(image + 8);
    musicVolume = LoadU16(image + 10);
    language = image[12];
    option = image[13];
    for (int i = 0; i < kHostKeyCount; ++i)
        hostKeys[i] = LoadU16(image + 14 + 2 * i);
    CKeyMap::GiveExitAKey(hostKeys);
    std::memcpy(reservedBytes, image + 62, sizeof reservedBytes);
    return kImageSize;
}

u32 CSettings::Write(CEngine* engine, u8* image)
{
    (void)engine;
    if (!image)
        return kImageSize;
    // Zeroing first leaves bytes 0 to 3 and every gap zero, so equal settings always give the same
    // check word.
    std::memset(image, 0, kImageSize);
    StoreU16(image + 4, reserved);
    StoreU16(image + 6, settingsWord);
    StoreU16(image + 8, effectsVolume);
    StoreU16(image + 10, musicVolume);
    image[12] = language;
    image[13] = option;
    for (int i = 0; i < kHostKeyCount; ++i)
        StoreU16(image + 14 + 2 * i, hostKeys[i]);
    std::memcpy(image + 62, reservedBytes, sizeof reservedBytes);
    return kImageSize;
}

void SettingsFileName(char* out)
{
    // Spelled out a character at a time, as the engine always has.
    out[0] = 'g';
    out[1] = 'a';
    out[2] = 'm';
    out[3] = 'e';
    out[4] = '.';
    out[5] = 'c';
    out[6] = 'f';
    out[7] = 'g';
    out[8] = '\0';
}

u32 SettingsCheckWord(const u8* body, u32 size)
{
    u32 sum = 0;
    for (u32 i = 0; i < size; ++i)
        sum += static_cast<u32>(body[i]) << (8 * (i % 4));
    return sum;
}

namespace
{
// Seeds stream A from the check word. A check word of 0 would leave the
// stream's old state in place (a zero seed keeps the state), so saving and
// loading would scramble with different streams; both sides start from
// state 0 instead.
void SeedFromCheckWord(CEngine* engine, u32 check, u32 size)
{
    if (check == 0)
        engine->randomA.state = 0;
    engine->SetSeed(check, size);
}

void ScrambleBody(CEngine* engine, u8* body, u32 size)
{
    // Whole words only: a body whose size is not a multiple of 4 keeps its last 1 to 3 bytes
    // plain.
    for (u32 i = 0; i + 4 <= size; i += 4)
        StoreU32(body + i, LoadU32(body + i) ^ engine->Random());
}
}  // namespace

bool CSettings::Load(CEngine* engine)
{
    if (!engine || !engine->package)
        return false;
    const u32 size = CSettings::Read(engine, nullptr) + Read(engine, nullptr);
    char name[9];
    SettingsFileName(name);
    // The file must be exactly the check word plus both images; any other length is refused before
    // reading.
    if (engine->package->FileSize(name) != size + 4)
        return false;
    std::vector<u8> file(size + 4);
    if (engine->package->ReadFile(name, file.data(), size + 4) != size + 4)
        return false;
    const u32 check = LoadU32(file.data());
    SeedFromCheckWord(engine, check, size);
    // Seeding from the same check word and size repeats the sequence Save used, so the XOR
    // restores the body.
    ScrambleBody(engine, file.data() + 4, size);
    if (SettingsCheckWord(file.data() + 4, size) != check)
        return false;
    CSettings::Read(engine, file.data() + 4);
    Read(engine, file.data() + 4 + kImageSize);
    return true;
}

bool CSettings::Save(CEngine* engine)
{
    if (!engine || !engine->package)
        return false;
    const u32 size = CSettings::Write(engine, nullptr) + Write(engine, nullptr);
    std::vector<u8> file(size + 4, 0);
    CSettings::Write(engine, file.data() + 4);
    Write(engine, file.data() + 4 + kImageSize);
    // Summed before scrambling, matching the comparison Load makes after unscrambling.
    const u32 check = SettingsCheckWord(file.data() + 4, size);
    StoreU32(file.data(), check);
    SeedFromCheckWord(engine, check, size);
    ScrambleBody(engine, file.data() + 4, size);
    char name[9];
    SettingsFileName(name);
    return engine->package->WriteFile(name, file.data(), size + 4);
}

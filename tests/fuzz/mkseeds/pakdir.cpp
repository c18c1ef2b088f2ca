// DIR/pakdir/: packages of stored and method 2 entries under the names the
// target asks for, one entry holding an IMP image (its method patched in
// through the key: the key does not depend on the bytes), one with no
// entries and one cut short.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/writers/ImpWriter.h"
#include "tools/writers/PakWriter.h"
#include "tools/writers/WavWriter.h"

void PakDirSeeds(CSeedFolder& out)
{
    std::vector<u8> wav;
    for (int i = 0; i < 100; ++i)
        wav.push_back(static_cast<u8>(128 + (i % 20) - 10));
    CPakWriter pak;
    pak.Add("loading.pic", Picture(4, 4, 1), 0, nullptr);
    pak.Add("laser.wav", WriteWav8(wav, 11025), 2, nullptr);
    pak.Add("a000.dat", LongText(), 2, nullptr);
    Bytes image;
    pak.Build(&image, nullptr);
    out.Put("s1.pak", image);
    image.resize(image.size() - 30);
    out.Put("cut.pak", image);
    CPakWriter none;
    Bytes empty;
    none.Build(&empty, nullptr);
    out.Put("none.pak", empty);

    const Bytes longText = LongText();
    const Bytes text(longText.begin(), longText.begin() + 300);
    const Bytes packed = ImpPackFile(text, "a000.dat");
    CPakWriter imp;
    imp.Add("a000.dat", packed, 0, nullptr);
    Bytes impImage;
    imp.Build(&impImage, nullptr);
    // Entry 0: hash, offset, unpacked size, packed size | method << 24.
    const size_t entry = 20;
    const u32 oldUnpacked = static_cast<u32>(packed.size());
    const u32 newUnpacked = static_cast<u32>(text.size());
    for (int i = 0; i < 4; ++i)
        impImage[entry + 8 + i] ^= static_cast<u8>((oldUnpacked ^ newUnpacked) >> (8 * i));
    impImage[entry + 15] ^= 3;
    out.Put("imp.pak", impImage);
}

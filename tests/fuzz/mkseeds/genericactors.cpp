// DIR/genericactors/: a depth decoration, path followers (along the square,
// the empty path, no path), text actors (format tags, a long text, no font),
// a decoration and sprite objects, whole and cut. The input (ActorInput): a
// control byte (kind = byte % 5, bits 3-6 the view), the record's length, the
// record, then the template.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/writers/ByteWriter.h"
#include "tools/writers/GraphicsWriters.h"

#include <tuple>
#include <utility>

namespace
{
// A level record's place: a byte not read, the layer, x and y.
Bytes PlaceRecord(u8 layer, i16 x, i16 y)
{
    CByteWriter w;
    w.U8(0).U8(layer).U16(static_cast<u16>(x)).U16(static_cast<u16>(y));
    return w.Data();
}
}  // namespace

void GenericActorsSeeds(CSeedFolder& out)
{
    const std::vector<u32> loop = {0x00020000, 0x00020100, 0x40000003, 0x83000000};
    const Bytes sprite = SpriteRecordBytes(1, 0, 0, &loop);
    CByteWriter depth;
    depth.U16(40).U16(0).Bytes(sprite.data(), sprite.size()).U8(3);
    out.Put("depth", ActorInput(0x08, PlaceRecord(1, 150, 160), depth.Data()));
    for (const auto& [name, path] : {std::pair<const char*, u16>{"follower", 0},
                                     {"follower-empty-path", 1},
                                     {"follower-no-path", 0xFFFF}})
    {
        CByteWriter w;
        w.U16(static_cast<u16>(-20)).U16(0).Bytes(sprite.data(), sprite.size());
        w.U16(path).U16(3).U16(1);
        out.Put(name, ActorInput(0x11, PlaceRecord(2, 100, 100), w.Data()));
    }
    for (const auto& [name, font, string] : {std::tuple<const char*, u16, u16>{"text-format", 0, 0},
                                             {"text-long", 1, 1},
                                             {"text-tags", 0, 2},
                                             {"text-no-font", 9, 0}})
    {
        CByteWriter w;
        // The long text is aligned by its right edge (2), the others by the left (1).
        w.Bytes(PlaceRecord(3, 60, 80).data(), 6).U16(string == 1 ? 2 : 1).U16(font).U16(0);
        w.U16(2).U16(16).U16(string);
        out.Put(name, ActorInput(0x22, w.Data(), {}));
    }
    CByteWriter decoration;
    decoration.Bytes(PlaceRecord(1, 140, 150).data(), 6).Bytes(sprite.data(), sprite.size()).U8(1).U8(0);
    out.Put("decoration", ActorInput(0x43, decoration.Data(), {0x80}));
    out.Put("sprite-object", ActorInput(0x04, SpriteRecordBytes(2, 0x20, 0, &loop), {0x05}));
    out.Put("sprite-object-every-command",
            ActorInput(0x5C, SpriteRecordBytes(0, 0, 0, &kEveryCommand), {0x01}));
    Bytes cut = SpriteRecordBytes(2, 0, 0, &loop);
    cut.resize(cut.size() - 3);
    out.Put("sprite-object-cut", ActorInput(0x7C, cut, {}));
}

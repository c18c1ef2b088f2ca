#include "tools/writers/LevelWriter.h"

#include "tools/writers/ByteWriter.h"

namespace
{
// A sprite record without an animation table (flag bit 6), frame set 0 of
// bank 0: what an empty star sprite is written as, so the file always reads.
const std::vector<u8> kPlainSprite = {0x00, 0x00, 0x40, 0x00};

void WriteHeader(CByteWriter& w, const SLevelHeaderDesc& h)
{
    w.S32(h.playLeft).S32(h.playTop).S32(h.playRight).S32(h.playBottom);
    w.U32(h.value16);
    w.S16(h.shadowX).S16(h.shadowY);
    w.Zeros(4);
    w.S32(h.startX).S32(h.startY);
    w.U16(h.flags).U16(h.value38);
    w.U8(h.actorLayer).U8(h.hasShadows);
    for (u16 p : h.requiredPercent)
        w.U16(p);
    w.U32(h.shadowScale);
    w.U8(h.modelDepth).U8(0);
    w.U16(h.starPoints).U16(h.transitionValue).U16(h.bannerTime);
    for (u16 id : h.briefing)
        w.U16(id);
    for (const std::vector<u8>& sprite : h.starSprite)
        w.Bytes(sprite.empty() ? kPlainSprite : sprite);
}
}  // namespace

// The object table follows the sprite records at the next multiple of 4; the
// records follow the table in the given order, each offset counted from the
// file's first byte.
std::vector<u8> LevelFile(const SLevelHeaderDesc& header, const std::vector<SLevelObjectDesc>& objects)
{
    CByteWriter w;
    WriteHeader(w, header);
    w.Align(4);
    w.U32(static_cast<u32>(objects.size()));
    const size_t table = w.Size();
    w.Zeros(4 * objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
    {
        w.PatchU32(table + 4 * i, static_cast<u32>(w.Size()));
        w.U16(objects[i].type).U16(objects[i].templateId).Zeros(2);
        w.Bytes(objects[i].data);
    }
    return w.Take();
}

#include "tools/writers/EnemyWriters.h"

#include "tools/writers/ByteWriter.h"

namespace
{
constexpr u16 kWaveType = 22;
}  // namespace

std::vector<u8> WaveRecordData(const SWaveRecordDesc& d)
{
    CByteWriter w;
    w.U8(d.unread).U8(d.layer).S16(d.x).S16(d.y);
    return w.Take();
}

std::vector<u8> WaveRecordBytes(const SWaveRecordDesc& d)
{
    CByteWriter w;
    w.U16(kWaveType).U16(d.templateId).U16(0).Bytes(WaveRecordData(d));
    return w.Take();
}

std::vector<u8> WaveTemplateBytes(const SWaveTemplateDesc& d)
{
    CByteWriter w;
    w.U16(d.head[0]).U16(d.head[1]).U16(d.head[2]).U16(0);
    w.U8(d.bonusFlag).U8(d.noContact).U16(d.bonusId).U16(d.shipTemplate).U16(d.trajectory);
    w.U16(d.count).U16(d.interval).S16(d.activation).U16(d.scrollFlag);
    w.U32(d.scale).U32(d.scaleStep).U32(d.scaleFrames);
    w.U16(d.waveScore).S16(d.shadowX).S16(d.shadowY).S16(d.shadowScale).U8(d.hasShadow);
    return w.Take();
}

/*
 * Turns each panel description into a 32-byte head followed by its sprite bytes, then packs one
 * such record per panel, in input order, into a record file whose offsets count from the file
 * start.
 */
#include "tools/writers/PanelWriter.h"

#include "tools/writers/ByteWriter.h"
#include "tools/writers/RecordFileWriter.h"

std::vector<u8> PanelRecordBytes(const SPanelDesc& panel)
{
    CByteWriter w;
    w.U32(panel.id).U16(panel.flags).U8(panel.textBlend).U8(panel.blinkPeriod);
    w.S16(panel.x).S16(panel.y).S16(panel.spriteDx).S16(panel.spriteDy).S16(panel.textDx).S16(panel.textDy);
    // The 3 zero bytes bring the fixed head to exactly 32 bytes, so any sprite record always
    // starts at byte 32 of the panel record.
    w.U16(panel.stringIndex).U16(panel.fontIndex).U32(panel.pathId).U8(panel.spriteBlend).Zeros(3);
    w.Bytes(panel.sprite);
    return w.Take();
}

std::vector<u8> PanelFile(const std::vector<SPanelDesc>& panels)
{
    CRecordFileWriter file(0);
    for (const SPanelDesc& panel : panels)
        file.Add(PanelRecordBytes(panel));
    return file.Build();
}

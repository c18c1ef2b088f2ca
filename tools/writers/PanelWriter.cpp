#include "tools/writers/PanelWriter.h"

#include "tools/writers/ByteWriter.h"
#include "tools/writers/DemoScene.h"
#include "tools/writers/DemoStrings.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/RecordFileWriter.h"

std::vector<u8> PanelRecordBytes(const SPanelDesc& panel)
{
    CByteWriter w;
    w.U32(panel.id).U16(panel.flags).U8(panel.textBlend).U8(panel.blinkPeriod);
    w.S16(panel.x).S16(panel.y).S16(panel.spriteDx).S16(panel.spriteDy).S16(panel.textDx).S16(panel.textDy);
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

std::vector<SPanelDesc> DemoPanels()
{
    SPanelDesc score;
    score.id = kDemoScorePanel;
    score.flags = 0x08 | 0x20 | 0x02;  // text, digits in cells, right edge at x
    score.x = 296;
    score.y = 4;
    score.fontIndex = 1;

    SPanelDesc label;
    label.id = kDemoLabelPanel;
    label.flags = 0x08 | 0x10;  // text, blinking, centred
    label.blinkPeriod = 12;
    label.x = 152;
    label.y = 160;
    label.stringIndex = kDemoPause;

    // The fireball burning out: frame 0 the fullest, so the gauge runs down.
    SPanelDesc gauge;
    gauge.id = kDemoGaugePanel;
    gauge.flags = 0x04;
    gauge.x = 12;
    gauge.y = 320;
    gauge.sprite = SpriteRecordBytes(kDemoFireball, 0x40, kDemoExplosionBank);

    SPanelDesc lives;
    lives.id = kDemoLivesPanel;
    lives.flags = 0x04 | 0x08 | 0x40 | 0x01;  // sprite, text left of it, flies in
    lives.x = 16;
    lives.y = 12;
    lives.textDx = 12;
    lives.textDy = -4;
    lives.pathId = 0;  // the game's straight pass, ending at the icon's place
    lives.sprite = SpriteRecordBytes(kDemoChunk, 0x40, kDemoExplosionBank);
    return {score, label, gauge, lives};
}
